-- String building: 50,000 concatenations.
function build()
   local s = ""
   for i = 0, 49999 do
      s = s .. (i % 10)
   end
   return #s .. " " .. string.sub(s, 12346, 12355)
end
print("checksum " .. build())
