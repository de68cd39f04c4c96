// Mandelbrot set: iterations over a 160 x 120 grid, at most 100 each, counted
// in thousands (variables hold single-precision numbers, Lua's doubles: a few
// points on the set's edge take other counts).
function mandel(%w, %h, %limit)
{
   %total = 0;
   for (%py = 0; %py < %h; %py++)
   {
      %ci = %py * 2.4 / %h - 1.2;
      for (%px = 0; %px < %w; %px++)
      {
         %cr = %px * 3.2 / %w - 2.2;
         %zr = 0;
         %zi = 0;
         %n = 0;
         while (%n < %limit && %zr * %zr + %zi * %zi < 4)
         {
            %t = %zr * %zr - %zi * %zi + %cr;
            %zi = 2 * %zr * %zi + %ci;
            %zr = %t;
            %n++;
         }
         %total += %n;
      }
   }
   return %total;
}
echo("checksum " @ mFloor((mandel(160, 120, 100) + 500) / 1000));
