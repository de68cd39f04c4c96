-- Objects: make N tables with a metatable, call a method on each, drop
-- them all.  N = 25,000 times the size.
local Foo = {}
Foo.__index = Foo
function Foo:bump()
   self.a = self.a + self.b
end
local function run(n)
   local objects = {}
   for i = 0, n - 1 do
      objects[i] = setmetatable({ a = i % 7, b = 2 }, Foo)
   end
   local sum = 0
   for i = 0, n - 1 do
      local o = objects[i]
      o:bump()
      sum = (sum + o.a) % 1000000
   end
   for i = 0, n - 1 do
      objects[i] = nil
   end
   return sum
end
print("checksum " .. run(25000 * (tonumber(arg[1]) or 1)))
