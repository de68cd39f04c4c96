-- The nested loops of loops.lua written at the top level of the chunk.
local sum = 0
for i = 0, 3999 do
   for j = 0, 3999 do
      sum = (sum + (i * j) % 7) % 1000003
   end
end
print("checksum " .. sum)
