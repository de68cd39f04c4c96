-- 1,000,000 string dispatches (the switch$ of the script as an if chain on texts).
function dispatch()
   local count = 0
   for i = 0, 999999 do
      local k = tostring(i % 5)
      if k == "0" then count = count + 1
      elseif k == "1" then count = count + 3
      elseif k == "2" then count = count + 5
      elseif k == "3" then count = count + 7
      else count = count + 11 end
   end
   return count
end
print("checksum " .. dispatch())
