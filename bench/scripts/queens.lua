-- Arrays: every way to place 9 queens on a 9 x 9 board, the queen of each
-- row's column in a table; counted size times.
local col = {}
local function safe(row, c)
   for r = 0, row - 1 do
      local d = col[r] - c
      if d == 0 or d == row - r or d == r - row then
         return false
      end
   end
   return true
end
local function place(row, n)
   if row == n then
      return 1
   end
   local count = 0
   for c = 0, n - 1 do
      if safe(row, c) then
         col[row] = c
         count = count + place(row + 1, n)
      end
   end
   return count
end
local function run(times)
   local sum = 0
   for _ = 1, times do
      sum = sum + place(0, 9)
   end
   return sum
end
print("checksum " .. run(tonumber(arg[1]) or 1))
