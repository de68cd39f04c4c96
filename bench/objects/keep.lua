-- N tables with a metatable and two fields, kept alive in an array.
local Counter = {}
Counter.__index = Counter
local n = tonumber(arg[1])
local objs = {}
for i = 0, n - 1 do
   objs[i] = setmetatable({ a = i, b = 2 }, Counter)
end
print("checksum " .. #objs)
