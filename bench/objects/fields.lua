-- Indexed fields on one object: N fields o.c[i], written once and read back.
local function runFields(n)
   local o = { c = {} }
   for i = 0, n - 1 do
      o.c[i] = i
   end
   local sum = 0
   for i = 0, n - 1 do
      sum = (sum + o.c[i]) % 1000003
   end
   return sum
end
print("checksum " .. runFields(tonumber(arg[1])))
