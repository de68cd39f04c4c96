-- A small expression parser: four expressions of whole numbers, + - * and
-- parentheses, cut into tokens (held in a table) and evaluated by recursive
-- descent; 250 passes times the size.
local tokens, pos

local function tokenise(text)
   tokens, pos = {}, 1
   local i = 1
   while i <= #text do
      local first, last = text:find("^%d+", i)
      if first then
         tokens[#tokens + 1] = tonumber(text:sub(first, last))
         i = last + 1
      else
         local ch = text:sub(i, i)
         if ch ~= " " then
            tokens[#tokens + 1] = ch
         end
         i = i + 1
      end
   end
end

local parseSum

local function parseFactor()
   local token = tokens[pos]
   pos = pos + 1
   if token == "(" then
      local value = parseSum()
      pos = pos + 1 -- the ")"
      return value
   end
   return token
end

local function parseProduct()
   local value = parseFactor()
   while tokens[pos] == "*" do
      pos = pos + 1
      value = value * parseFactor()
   end
   return value
end

function parseSum()
   local value = parseProduct()
   while tokens[pos] == "+" or tokens[pos] == "-" do
      local op = tokens[pos]
      pos = pos + 1
      if op == "+" then
         value = value + parseProduct()
      else
         value = value - parseProduct()
      end
   end
   return value
end

local function evaluate(text)
   tokenise(text)
   return parseSum()
end

local function run(passes)
   local sum = 0
   for _ = 1, passes do
      sum = sum + evaluate("12 + 34 * (5 - 2) * 7 - 8")
      sum = sum + evaluate("(1 + 2) * (3 + 4) * (5 + 6) - 100")
      sum = sum + evaluate("((17 * 3) + 4 * (9 - 2 * 3)) * 11")
      sum = sum + evaluate("7 * (8 + 9 * (10 - 4) - 3) + 99 - 2 * 5")
      sum = sum % 1000000
   end
   return sum
end
print("checksum " .. run(250 * (tonumber(arg[1]) or 1)))
