-- 900,000 method calls on a named object, each updating a field.
local CounterClass = {}
CounterClass.__index = CounterClass
function CounterClass:bump(n)
   self.count = self.count + n
end
Counter = setmetatable({ count = 0 }, CounterClass)
local function run()
   for i = 0, 899999 do
      Counter:bump(1)
   end
   return Counter.count
end
print("checksum " .. run())
