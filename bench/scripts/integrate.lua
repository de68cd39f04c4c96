-- A float loop: the trapezoid rule for x * x / (1 + x) over [0, 2] in 200,000 steps.
local function integrate(steps)
   local h = 2 / steps
   local prev, sum = 0, 0
   for i = 1, steps do
      local x = i * h
      local t = x * x / (1 + x)
      sum = sum + (prev + t) * h / 2
      prev = t
   end
   return sum
end
print(string.format("checksum %g", integrate(200000)))
