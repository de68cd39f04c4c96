// Timed calls: N calls pending at once, half of them methods of 100 objects
// (%obj.schedule), half plain functions (schedule(ms, 0, ...)), a third
// moved once (cancelled and scheduled again), all of them firing; the
// game clock advances 32 ms a frame.  The checksum folds in the firing
// order.  N = 20,000 times the size.
$timeAdvance = 32;
function Ticker::tick(%this, %i)
{
   fired(%i);
}
function ring(%i)
{
   fired(%i);
}
function fired(%i)
{
   $hash = ($hash * 31 + %i) % 1000003;
   $fired++;
   if ($fired == $total)
   {
      echo("checksum " @ $hash);
      quit();
   }
}
function post(%i, %ms)
{
   if (%i % 2 == 0)
      $event[%i] = $ticker[%i % 100].schedule(%ms, "tick", %i);
   else
      $event[%i] = schedule(%ms, 0, "ring", %i);
}
function run(%n)
{
   for (%t = 0; %t < 100; %t++)
      $ticker[%t] = new ScriptObject() { class = Ticker; };
   $total = %n;
   $fired = 0;
   $hash = 0;
   for (%i = 0; %i < %n; %i++)
      post(%i, (%i * 7919) % 1000 + 1);
   for (%i = 0; %i < %n; %i += 3)
   {
      cancel($event[%i]);
      post(%i, (%i * 104729) % 1000 + 1);
   }
}
run(20000 * ($size $= "" ? 1 : $size));
$bench::waitsForFrames = true;
