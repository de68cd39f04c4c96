-- All solutions of the 9-queens problem, columns in a global array col[c].
col = {}
local function safe(r, c)
   for i = 0, r - 1 do
      local q = col[i]
      if q == c or q - c == i - r or q - c == r - i then
         return false
      end
   end
   return true
end
local function place(r, n)
   if r == n then return 1 end
   local count = 0
   for c = 0, n - 1 do
      if safe(r, c) then
         col[r] = c
         count = count + place(r + 1, n)
      end
   end
   return count
end
print("checksum " .. place(0, 9))
