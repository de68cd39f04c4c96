-- Floats: the midpoint rule over 4 / (1 + x * x) on [0, 1], 100,000 steps
-- times the size; the checksum is pi to five decimals.
local function run(steps)
   local h = 1 / steps
   local sum = 0.0
   for i = 0, steps - 1 do
      local x = (i + 0.5) * h
      sum = sum + 4 / (1 + x * x)
   end
   return math.floor(sum * h * 100000)
end
print("checksum " .. run(100000 * (tonumber(arg[1]) or 1)))
