// Timed calls: <count> pending at once, half methods on 64 objects, half
// global functions; every third rescheduled once (cancelled, then scheduled
// again).  The game's frames advance Sim time by 32 ms; the last call prints
// an order checksum and quits.
//
//    build/ombrastel -project bench/scripts scheduleQueue.cs <count>
enableWinConsole(true);
$timeAdvance = 32;
function onExit() {}

$count = $Game::argv[$Game::argc - 1];
$fired = 0;
$sum = 0;

function fired(%i)
{
   $sum = ($sum * 31 + %i) % 1000003;
   $fired++;
   if ($fired == $count)
   {
      echo("checksum " @ $sum);
      quit();
   }
}
function Target::hit(%this, %i)
{
   fired(%i);
}

function post(%i, %delay)
{
   if (%i % 2 == 0)
      return $target[%i % 64].schedule(%delay, hit, %i);
   return schedule(%delay, 0, fired, %i);
}

for (%k = 0; %k < 64; %k++)
   $target[%k] = new ScriptObject() { class = Target; };
// Delays spread over 0 .. 3202 ms: many calls share a time and must run in
// posting order.
for (%i = 0; %i < $count; %i++)
   $event[%i] = post(%i, ((%i % 3203) * 1999) % 3203);
for (%i = 0; %i < $count; %i += 3)
{
   cancel($event[%i]);
   $event[%i] = post(%i, ((%i % 3203) * 2999 + 17) % 3203);
}
