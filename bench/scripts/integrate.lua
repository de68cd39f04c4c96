-- Floats: the midpoint rule over 4 / (1 + x * x) on [0, 1] in 10,000 steps,
-- 40 times the size; the checksum adds up pi to three decimals.
local function integrate(steps)
   local h = 1 / steps
   local sum = 0.0
   for i = 0, steps - 1 do
      local x = (i + 0.5) * h
      sum = sum + 4 / (1 + x * x)
   end
   return math.floor(sum * h * 1000)
end
local function run(passes)
   local total = 0
   for _ = 1, passes do
      total = (total + integrate(10000)) % 1000000
   end
   return total
end
print("checksum " .. run(40 * (tonumber(arg[1]) or 1)))
