-- 200,000 writes and reads of computed global names (a string-keyed table).
function globals()
   local arr = {}
   for i = 0, 199999 do
      arr["arr" .. i] = i * 2
   end
   local sum = 0
   for i = 0, 199999 do
      sum = (sum + arr["arr" .. i]) % 1000003
   end
   return sum
end
print("checksum " .. globals())
