-- Call chains: tak(24, 16, 8), calls whose arguments are calls' results,
-- run size times.
local function tak(x, y, z)
   if y >= x then
      return z
   end
   return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
end
local function run(times)
   local sum = 0
   for _ = 1, times do
      sum = sum + tak(24, 16, 8)
   end
   return sum
end
print("checksum " .. run(tonumber(arg[1]) or 1))
