// Calls whose arguments are other calls' results: tak(24, 16, 8).
function tak(%x, %y, %z)
{
   if (%y < %x)
      return tak(tak(%x - 1, %y, %z), tak(%y - 1, %z, %x), tak(%z - 1, %x, %y));
   return %z;
}
echo("checksum " @ tak(24, 16, 8));
