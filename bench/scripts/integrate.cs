// A float loop: the trapezoid rule for x * x / (1 + x) over [0, 2] in 200,000 steps.
function integrate(%steps)
{
   %h = 2 / %steps;
   %prev = 0;
   %sum = 0;
   for (%i = 1; %i <= %steps; %i++)
   {
      %x = %i * %h;
      %t = %x * %x / (1 + %x);
      %sum += (%prev + %t) * %h / 2;
      %prev = %t;
   }
   return %sum;
}
echo("checksum " @ integrate(200000));
