// Loops, switch lowering, break and continue.
for (%i = 0; %i < 3; %i++)
   echo("for " @ %i);
%i = 0;
while (%i < 3)
{
   %i++;
   if (%i == 2)
      continue;
   echo("while " @ %i);
}
%i = 0;
do
{
   echo("do " @ %i);
   %i += 1;
} while (%i < 2)
for (%i = 0; %i < 5; %i++)
{
   switch (%i)
   {
      case 0:
         echo("zero");
      case 1 or 2:
         echo("one or two");
      case 3:
         break;
      default:
         echo("other");
   }
}
echo("after " @ %i);
switch$ ("ABC")
{
   case "abc":
      echo("ignores case");
   default:
      echo("no");
}
if (0)
   echo("no");
else if (1)
   echo("else if");
break;
