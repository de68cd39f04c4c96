-- Floats: the Mandelbrot set on a 48-column grid of 96 rows times the size
-- (a band of 24 rows over and over),
-- at most 60 steps a point; the checksum is the total of steps.
local function run(rows)
   local steps = 0
   for y = 0, rows - 1 do
      local ci = (y % 24) / 12 - 1
      for x = 0, 47 do
         local cr = x / 16 - 2
         local zr, zi, k = 0.0, 0.0, 0
         while k < 60 and zr * zr + zi * zi <= 4 do
            zr, zi = zr * zr - zi * zi + cr, 2 * zr * zi + ci
            k = k + 1
         end
         steps = steps + k
      end
   end
   return steps % 1000000
end
print("checksum " .. run(96 * (tonumber(arg[1]) or 1)))
