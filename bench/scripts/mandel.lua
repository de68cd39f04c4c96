-- Mandelbrot set: iterations over a 160 x 120 grid, at most 100 each, counted
-- in thousands (the script keeps single-precision numbers: a few points on the
-- set's edge take other counts).
local function mandel(w, h, limit)
   local total = 0
   for py = 0, h - 1 do
      local ci = py * 2.4 / h - 1.2
      for px = 0, w - 1 do
         local cr = px * 3.2 / w - 2.2
         local zr, zi, n = 0, 0, 0
         while n < limit and zr * zr + zi * zi < 4 do
            local t = zr * zr - zi * zi + cr
            zi = 2 * zr * zi + ci
            zr = t
            n = n + 1
         end
         total = total + n
      end
   end
   return total
end
print("checksum " .. math.floor((mandel(160, 120, 100) + 500) / 1000))
