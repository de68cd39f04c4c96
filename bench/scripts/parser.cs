// A small expression parser: four expressions of whole numbers, + - * and
// parentheses, cut into tokens (held in $tok[%i]) and evaluated by recursive
// descent; 250 passes times the size.
function tokenise(%text)
{
   %n = 0;
   %len = strlen(%text);
   for (%i = 0; %i < %len; %i++)
   {
      %ch = getSubStr(%text, %i, 1);
      if (%ch $= " ")
         continue;
      if (strpos("0123456789", %ch) >= 0)
      {
         while (%i + 1 < %len && strpos("0123456789", getSubStr(%text, %i + 1, 1)) >= 0)
         {
            %i++;
            %ch = %ch @ getSubStr(%text, %i, 1);
         }
      }
      $tok[%n] = %ch;
      %n++;
   }
   $tok[%n] = "";
   $pos = 0;
}
function parseSum()
{
   %value = parseProduct();
   while ($tok[$pos] $= "+" || $tok[$pos] $= "-")
   {
      %op = $tok[$pos];
      $pos++;
      if (%op $= "+")
         %value += parseProduct();
      else
         %value -= parseProduct();
   }
   return %value;
}
function parseProduct()
{
   %value = parseFactor();
   while ($tok[$pos] $= "*")
   {
      $pos++;
      %value *= parseFactor();
   }
   return %value;
}
function parseFactor()
{
   %token = $tok[$pos];
   $pos++;
   if (%token $= "(")
   {
      %value = parseSum();
      $pos++;   // the ")"
      return %value;
   }
   return %token;
}
function evaluate(%text)
{
   tokenise(%text);
   return parseSum();
}
function run(%passes)
{
   %sum = 0;
   for (%p = 0; %p < %passes; %p++)
   {
      %sum += evaluate("12 + 34 * (5 - 2) * 7 - 8");
      %sum += evaluate("(1 + 2) * (3 + 4) * (5 + 6) - 100");
      %sum += evaluate("((17 * 3) + 4 * (9 - 2 * 3)) * 11");
      %sum += evaluate("7 * (8 + 9 * (10 - 4) - 3) + 99 - 2 * 5");
      %sum %= 1000000;
   }
   return %sum;
}
echo("checksum " @ run(250 * ($size $= "" ? 1 : $size)));
