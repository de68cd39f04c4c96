-- Many script objects: make N with a class and two fields, call a method on each, delete them all.
local Counter = {}
Counter.__index = Counter
function Counter:bump(k)
   self.a = self.a + k
   return self.a + self.b
end
local function runObjects(n)
   local objs = {}
   for i = 0, n - 1 do
      objs[i] = setmetatable({ a = i, b = 2 }, Counter)
   end
   local sum = 0
   for i = 0, n - 1 do
      sum = (sum + objs[i]:bump(1)) % 1000003
   end
   for i = 0, n - 1 do
      objs[i] = nil
   end
   return sum
end
print("checksum " .. runObjects(tonumber(arg[1])))
