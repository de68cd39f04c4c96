// A fraction stored into a local and copied to another keeps the text the
// language prints for it (six significant digits) and the numbers that text
// reads as: each line shows the copy, then the text as a text function
// hands it back, their difference as numbers, their whole parts, and the
// floor of the number, of a sixteenth of the copy and of the text through
// an engine function; first, a sixteenth's floor, the square root, sums
// and products kept in locals.  (A function's first call runs it as compiled, the
// later ones as prepared for loops: the first value is a plain one.)
function floatCopy(%value)
{
   %n = %value + 0;
   %x = %n;
   %t = getSubStr(%n, 0, 40);
   // A whole result kept in a local, and one a local holds as a text.
   %f = mFloor(%n / 16);
   %r = mSqrt(mAbs(%n));
   // Results of locals stored straight into locals, one stored twice.
   %s = %n + %x;
   %d = %n - 0.5;
   %p = %q = %n * %x;
   %line = "[" @ %f @ " " @ %f * 2 @ " " @ %r @ " " @ %s @ " " @ %d @ " " @ %p @ " " @ %q @ "] ";
   return %line @ %x @ " " @ %t @ ": diff " @ %x - %t @ ", whole " @ (%x | 0) @ " " @ (%t | 0) @ ", floor " @
          mFloor(%n * 1) @ " " @ mFloor(%t) @ ", floor/16 " @ mFloor(%x / 16) @ " " @ mFloor((%x / 16) @ "") @
          " " @ mFloor((%t / 16) @ "");
}
function floatCopies(%values)
{
   %count = getWordCount(%values);
   for (%k = 0; %k < %count; %k++)
      echo(floatCopy(getWord(%values, %k)));
}
floatCopies("0.5 -0.25 12.34375 -12.34375 37.546875 99999.5 99999.75 -99999.5 199999.5 9999.875 511.9921875 " @
            "0.00390625 0.001953125 -0.0078125 0.0234375 1024.125 65536.125 3.999999 0.1 -600.75 1e-5 " @
            "123456.5 262143.5 0.984375 0.9921875 999999.75 99999.96875 -99999.96875 -999999.5 1e30 -1e30");
