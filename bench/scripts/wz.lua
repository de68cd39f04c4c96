-- Containers: a table used as an array of N slots, written and read back,
-- then a table of N text keys: set, get, remove a third, test.
-- N = 20,000 times the size.
local function run(n)
   local array = {}
   for i = 0, n - 1 do
      array[i] = (i * 7) % 1000
   end
   local sum = 0
   for i = 0, n - 1 do
      sum = (sum + array[i]) % 1000000
   end
   local tbl = {}
   for i = 0, n - 1 do
      tbl["k" .. i] = i % 1000
   end
   for i = 0, n - 1 do
      sum = (sum + tbl["k" .. i]) % 1000000
   end
   for i = 0, n - 1, 3 do
      tbl["k" .. i] = nil
   end
   for i = 0, n - 1 do
      if tbl["k" .. i] ~= nil then
         sum = (sum + 1) % 1000000
      end
   end
   return sum
end
print("checksum " .. run(20000 * (tonumber(arg[1]) or 1)))
