-- String building: 50,000 concatenations, checked against a text built in 5,000 steps.
function build()
   local s = ""
   for i = 0, 49999 do
      s = s .. (i % 10)
   end
   local t = ""
   for i = 0, 4999 do
      t = t .. "0123456789"
   end
   return (s == t and "1" or "0") .. " " .. 5000
end
print("checksum " .. build())
