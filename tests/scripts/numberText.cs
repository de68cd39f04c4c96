// Numbers passed as arguments and returned from functions read back exactly as their text.
function show(%a)
{
   return "[" @ %a @ "]";
}
function half(%a)
{
   return %a / 2;
}
function same(%a)
{
   return %a;
}
echo(show(1 + 2) SPC show(1.5 + 1) SPC show(999999 + 1) SPC show(0 * -1) SPC show(-7 * 3));
echo(show(2147483647 + 0) SPC show(1 << 40) SPC show(-1 ^ 0));
echo(half(7) SPC half(half(9)) SPC half(2000000) SPC (same(-5) % 3) SPC (same(3) + 0.25));
echo((same(-1) & 4095) SPC (same(same(-8)) >> 1) SPC same(0.1 + 0.2));
%x = same(12) @ "34";
echo(%x + 1 SPC strlen(same(100000 * 10)));
// Decimal literals too large for a 32-bit integer keep their value instead of wrapping.
echo(show(4294967296) SPC show(3000000000 / 1000) SPC show(2147483647));

// A function returning a text constant returns that text, whether it reads
// as a whole number or not, to a caller taking text or a number.
function returnsConstant(%k)
{
   if (%k == 0)
      return "12";
   if (%k == 1)
      return -5;
   if (%k == 2)
      return "007";
   if (%k == 3)
      return "1e3";
   if (%k == 4)
      return "2147483648";
   if (%k == 5)
      return " 7";
   if (%k == 6)
      return "-0";
   if (%k == 7)
      return true;
   return "";
}
for (%k = 0; %k < 9; %k++)
{
   %sum = 0;
   for (%n = 0; %n < 3; %n++)
      %sum += returnsConstant(%k);
   echo("constant " @ %k @ ": [" @ returnsConstant(%k) @ "] " @ (returnsConstant(%k) + 0.5) @ " " @
        (returnsConstant(%k) | 0) @ " " @ %sum @ " " @ (returnsConstant(%k) $= "12") @ " " @ (returnsConstant(%k) ? "yes" : "no"));
}
