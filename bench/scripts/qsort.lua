-- Quicksort of 30,000 pseudo-random numbers in a global array a[i].
a = {}
local function partition(lo, hi)
   local pivot = a[hi]
   local i = lo
   for j = lo, hi - 1 do
      if a[j] < pivot then
         a[i], a[j] = a[j], a[i]
         i = i + 1
      end
   end
   a[i], a[hi] = a[hi], a[i]
   return i
end
local function quicksort(lo, hi)
   if lo < hi then
      local p = partition(lo, hi)
      quicksort(lo, p - 1)
      quicksort(p + 1, hi)
   end
end
local function run(n)
   local seed = 42
   for i = 0, n - 1 do
      seed = (seed * 421 + 1663) % 7875
      a[i] = seed
   end
   quicksort(0, n - 1)
   local sum = 0
   for i = 0, n - 1 do
      sum = (sum * 31 + a[i]) % 1000003
   end
   return sum
end
print("checksum " .. run(30000))
