// Floats: the Mandelbrot set on a 48-column grid of 96 rows times the size
// (a band of 24 rows over and over),
// at most 60 steps a point; the checksum is the total of steps.
function run(%rows)
{
   %steps = 0;
   for (%y = 0; %y < %rows; %y++)
   {
      %ci = (%y % 24) / 12 - 1;
      for (%x = 0; %x < 48; %x++)
      {
         %cr = %x / 16 - 2;
         %zr = 0;
         %zi = 0;
         %k = 0;
         while (%k < 60 && %zr * %zr + %zi * %zi <= 4)
         {
            %t = %zr * %zr - %zi * %zi + %cr;
            %zi = 2 * %zr * %zi + %ci;
            %zr = %t;
            %k++;
         }
         %steps += %k;
      }
   }
   return %steps % 1000000;
}
echo("checksum " @ run(96 * ($size $= "" ? 1 : $size)));
