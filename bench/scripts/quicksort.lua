-- Arrays: quicksort of N numbers held in a table.
-- N = 20,000 times the size.
local a = {}
local function quicksort(lo, hi)
   while lo < hi do
      local pivot = a[(lo + hi) >> 1]
      local i, j = lo, hi
      while i <= j do
         while a[i] < pivot do
            i = i + 1
         end
         while a[j] > pivot do
            j = j - 1
         end
         if i <= j then
            a[i], a[j] = a[j], a[i]
            i = i + 1
            j = j - 1
         end
      end
      -- Recurse into the smaller part, loop on the larger.
      if j - lo < hi - i then
         quicksort(lo, j)
         lo = i
      else
         quicksort(i, hi)
         hi = j
      end
   end
end
local function run(n)
   local seed = 42
   for i = 0, n - 1 do
      seed = (seed * 1103 + 12345) % 65536
      a[i] = seed
   end
   quicksort(0, n - 1)
   local sum = 0
   for i = 0, n - 1 do
      if i > 0 and a[i - 1] > a[i] then
         return "unsorted at " .. i
      end
      sum = (sum + a[i] * (i % 100)) % 1000000
   end
   return sum
end
print("checksum " .. run(20000 * (tonumber(arg[1]) or 1)))
