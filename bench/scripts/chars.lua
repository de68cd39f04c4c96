-- Reading a long text character by character: a text of 160 lines (8.7 KB)
-- built once, then walked with string.sub(text, i, i) while i is within
-- #text, each character's place in an alphabet summed; 4 passes times the
-- size.
local function makeText()
   local lines = {}
   for i = 0, 159 do
      lines[#lines + 1] = "line " .. i .. ": the quick brown fox jumps over the lazy dog\n"
   end
   return table.concat(lines)
end
local function walk(text)
   local sum = 0
   local i = 1
   while i <= #text do
      local ch = text:sub(i, i)
      sum = sum + (("abcdefghijklmnopqrstuvwxyz0123456789 :\n"):find(ch, 1, true) or 0)
      i = i + 1
   end
   return sum
end
local function run(passes)
   local text = makeText()
   local sum = 0
   for p = 0, passes - 1 do
      sum = (sum + walk(text) + p) % 1000000
   end
   return sum .. " " .. #text
end
print("checksum " .. run(4 * (tonumber(arg[1]) or 1)))
