-- A long text in a global: 400 records times the size ("name=item7;
-- value=123;\n", about 10 KB at 1x) built into records, then walked
-- character by character with records:sub(i, i), reading each value's
-- digits into a number; 2 passes.
local function build(count)
   local parts = {}
   for i = 0, count - 1 do
      parts[#parts + 1] = "name=item" .. i .. ";value=" .. (i * 37) % 1000 .. ";\n"
   end
   records = table.concat(parts)
end
local function walk()
   local sum, value, inValue = 0, 0, false
   local length = #records
   for i = 1, length do
      local ch = records:sub(i, i)
      if inValue then
         if ch == ";" then
            sum = (sum + value) % 1000003
            value = 0
            inValue = false
         else
            value = value * 10 + tonumber(ch)
         end
      elseif ch == "=" and records:sub(i - 5, i - 1) == "value" then
         inValue = true
      end
   end
   return sum
end
local function run(count)
   build(count)
   local sum = 0
   for p = 0, 1 do
      sum = (sum + walk() + p) % 1000003
   end
   return sum .. " " .. #records
end
print("checksum " .. run(400 * (tonumber(arg[1]) or 1)))
