// Math functions given numbers get them as their texts read (six digits):
// each line shows the result from the number, then from its text.
function show(%a, %b)
{
   return "[" @ %a @ " " @ %b @ "]";
}
function floatArguments(%values)
{
   %inf = "inf" * 1;
   %count = getWordCount(%values);
   for (%k = 0; %k <= %count; %k++)
   {
      // The last turn: a NaN, which has no text to be read from.
      %n = %k < %count ? getWord(%values, %k) * 1 : %inf - %inf;
      %t = %n @ "";
      echo(%t @ ": floor " @ mFloor(%n * 1) @ " " @ mFloor(%t) @ ", ceil " @ mCeil(%n * 1) @ " " @ mCeil(%t) @
           ", round " @ mRound(%n * 1) @ " " @ mRound(%t) @ ", abs " @ mAbs(%n * 1) @ " " @ mAbs(%t));
      echo("   sqrt " @ mSqrt(%n * 1) @ " " @ mSqrt(%t) @ ", /16 floor " @ mFloor(%n / 16) @ " " @
           mFloor((%n / 16) @ "") @ ", pow " @ mPow(%n * 1, 2) @ " " @ mPow(%t, 2) @ ", clamp " @
           mClamp(%n * 1, -1.5, 2.25) @ " " @ mClamp(%t, -1.5, 2.25));
      // A result handed on as an argument, and results taken as numbers.
      %sum = 0;
      %sum += mFloor(mSqrt(%n * %n));
      %sum += mSin(%n * 1) * 1000000;
      %sumText = 0;
      %sumText += mFloor(mSqrt((%n * %n) @ "") @ "");
      %sumText += mSin(%t) * 1000000;
      echo("   floor of sqrt " @ mFloor(mSqrt(%n * %n)) @ " " @ mFloor(mSqrt((%n * %n) @ "") @ "") @ ", sum " @
           %sum @ " " @ %sumText @ ", atan " @ mAtan(%n * 1, -2) @ " " @ mAtan(%t, -2));
      // A fraction result handed to a function of the script, with a number
      // and with a text after it.
      echo("   handed on " @ show(mSqrt(%n * 1), %k) @ " " @ show(mSqrt(%t) @ "", %k) @ ", " @
           show(mSqrt(%n * 1), %t) @ " " @ show(mSqrt(%t) @ "", %t));
   }
}
floatArguments("0 -0 0.5 -0.5 2.5 -2.5 0.1234567 12.34375 -12.34375 1e6 999999.5 1234567 16777217 0.00001 " @
               "1e-20 1e30 -1e30 1e39 inf -inf 3.999999 4.0000001 -15.9999999 65535.99");
// A function of the script's own, of a math function's name, is no engine
// function: it gets the numbers as texts as any other.
function mFloor(%v)
{
   return "own " @ %v;
}
function ownFloor(%v)
{
   for (%i = 0; %i < 2; %i++)
      %r = mFloor(%v / 3);
   return %r;
}
echo(ownFloor(1));
// The wrong number of arguments is refused as before.
function wrongCount(%v)
{
   for (%i = 0; %i < 2; %i++)
      %r = mSqrt(%v * 1, 2);
   return "[" @ %r @ "]";
}
echo(wrongCount(4));
