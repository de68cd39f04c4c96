// Array elements indexed by a global ($a[$i]), globals stepped ($i++), and
// texts compared with a constant ($=, !$=), as a small parser uses them.
// The test runs twice: once as its function's first run, once prepared.
function gic_run(%round)
{
   // Elements by a global index of every kind: a count, a whole float, a
   // fraction, a negative number, a text, a count with a leading zero, an
   // empty text and a global never set.
   $gic_a0 = "zero";
   $gic_a3 = "three";
   $gic_a["1.5"] = "one and a half";
   $gic_a["-2"] = "minus two";
   $gic_ax = "ex";
   $gic_a["007"] = "oh oh seven";
   $gic_a = "bare";
   %line = "";
   %indexes = "0 3 1.5 -2 x 007 3.0";
   for (%k = 0; %k < getWordCount(%indexes); %k++)
   {
      $gic_i = getWord(%indexes, %k);
      %line = %line @ "[" @ $gic_a[$gic_i] @ "]";
   }
   $gic_i = "";
   %line = %line @ "[" @ $gic_a[$gic_i] @ "]";
   deleteVariables("$gic_unset*");
   %line = %line @ "[" @ $gic_a[$gic_unset] @ "]";
   echo(%round, " read: ", %line);

   // Written by a global index, then read by name, as a number and after
   // a step of the index.
   for ($gic_i = 0; $gic_i < 4; $gic_i++)
      $gic_b[$gic_i] = $gic_i * 10 + %round;
   $gic_i = 1.5;
   $gic_b[$gic_i] = "half";
   $gic_i = 2;
   $gic_b[$gic_i] += 5;
   echo(%round, " written: ", $gic_b0, " ", $gic_b1, " ", $gic_b2, " ", $gic_b3, " ", $gic_b["1.5"], " ",
        $gic_b[$gic_i] * 2);

   // Steps of globals: one never set, a text, a fraction, down.
   deleteVariables("$gic_step*");
   $gic_stepA++;
   $gic_stepB = "abc";
   $gic_stepB++;
   $gic_stepC = 2.25;
   $gic_stepC++;
   $gic_stepD = 5;
   $gic_stepD--;
   $gic_stepD--;
   echo(%round, " steps: ", $gic_stepA, " ", $gic_stepB, " ", $gic_stepC, " ", $gic_stepD);

   // Compares with a constant: case, numbers (whole, fraction, a million),
   // empty texts, results, elements, and inside || and && chains.
   %n = 5;
   %f = %n / 10;
   %m = %n * 1000000;
   $gic_tok0 = "Plus";
   $gic_pos = 0;
   echo(%round, " compares: ", "abc" $= "ABC", " ", "abc" !$= "abd", " ", %n $= "5", " ", %n $= "5.0", " ",
        %f $= "0.5", " ", %m $= "5e+06");
   echo(%round, " compares: ", "" $= "", " ", %line $= "", " ", getSubStr("abc", 1, 1) $= "B", " ",
        $gic_tok0 $= "plus", " ", $gic_tok[$gic_pos] !$= "PLUS");
   %chain = "";
   for (%k = 0; %k < 4; %k++)
   {
      %word = getWord("+ - * x", %k);
      $gic_tok0 = %word;
      if ($gic_tok[$gic_pos] $= "+" || $gic_tok[$gic_pos] $= "-")
         %chain = %chain @ "sum ";
      else if ($gic_tok[$gic_pos] !$= "x" && %word $= "*")
         %chain = %chain @ "product ";
      else
         %chain = %chain @ "other ";
   }
   echo(%round, " chain: ", %chain);
}

gic_run(1);
gic_run(2);
