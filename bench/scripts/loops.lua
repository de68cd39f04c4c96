-- Nested loops 4000 x 4000 with an integer remainder.
function loops()
   local sum = 0
   for i = 0, 3999 do
      for j = 0, 3999 do
         sum = (sum + (i * j) % 7) % 1000003
      end
   end
   return sum
end
print("checksum " .. loops())
