-- Fields: N indexed entries in a table held by one object (o.c[i]), written
-- then read back.  N = 20,000 times the size.
local function run(n)
   local o = { c = {} }
   for i = 0, n - 1 do
      o.c[i] = i
   end
   local sum = 0
   for i = 0, n - 1 do
      sum = (sum + o.c[i]) % 1000000
   end
   return sum
end
print("checksum " .. run(20000 * (tonumber(arg[1]) or 1)))
