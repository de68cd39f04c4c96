// Guards: a state machine per guard, its state a word ("idle", "patrol",
// "alert", "chase", "attack", "flee", "rest") chosen with switch$ on each
// tick; the game ticks them itself, no timed calls.  The thief they watch
// walks a fixed loop; every change of state is counted by name in
// $Guards::entered[%state].  10 guards times the size, 600 ticks.
function Guard::enter(%this, %state)
{
   %this.state = %state;
   %this.timer = 0;
   $Guards::entered[%state]++;
}

function Guard::distance(%this)
{
   return mAbs(%this.x - $Thief::x) + mAbs(%this.y - $Thief::y);
}

function Guard::think(%this, %tick)
{
   %this.timer++;
   switch$ (%this.state)
   {
      case "idle":
         if (%this.distance() < 120)
            %this.enter("alert");
         else if (%this.timer > 20)
            %this.enter("patrol");
      case "patrol":
         %this.x += %this.dir * 2;
         if (%this.x < %this.home - 60 || %this.x > %this.home + 60)
            %this.dir = -%this.dir;
         if (%this.distance() < 150)
            %this.enter("alert");
         else if (%this.timer > 90)
            %this.enter("idle");
      case "alert":
         if (%this.distance() < 100)
            %this.enter("chase");
         else if (%this.timer > 15)
            %this.enter("patrol");
      case "chase":
         %this.x += %this.x < $Thief::x ? 3 : -3;
         %this.y += %this.y < $Thief::y ? 3 : -3;
         %this.stamina--;
         if (%this.distance() < 8)
            %this.enter("attack");
         else if (%this.stamina <= 0)
            %this.enter("flee");
         else if (%this.distance() > 220)
            %this.enter("alert");
      case "attack":
         $Guards::hits++;
         if (%this.timer > 4)
            %this.enter(%this.stamina > 20 ? "chase" : "rest");
      case "flee" or "rest":
         if (%this.state $= "flee")
         {
            %this.x += %this.x < %this.home ? 2 : -2;
            if (mAbs(%this.x - %this.home) < 4)
               %this.enter("rest");
         }
         else
         {
            %this.stamina += 3;
            if (%this.stamina >= 100)
               %this.enter("idle");
         }
      default:
         %this.enter("idle");
   }
}

function moveThief(%tick)
{
   %leg = mFloor(%tick / 50) % 4;
   switch (%leg)
   {
      case 0:
         $Thief::x += 5;
      case 1:
         $Thief::y += 4;
      case 2:
         $Thief::x -= 5;
      case 3:
         $Thief::y -= 4;
   }
}

function run(%count)
{
   $Thief::x = 100;
   $Thief::y = 100;
   %states = "idle patrol alert chase attack flee rest";
   for (%s = 0; %s < getWordCount(%states); %s++)
      $Guards::entered[getWord(%states, %s)] = 0;
   $Guards::hits = 0;
   %guards = new SimGroup();
   for (%g = 0; %g < %count; %g++)
   {
      %guard = new ScriptObject()
      {
         class = Guard;
         x = 40 + (%g * 53) % 400;
         y = 40 + (%g * 29) % 300;
         dir = %g % 2 == 0 ? 1 : -1;
         stamina = 100;
      };
      %guard.home = %guard.x;
      %guard.enter(getWord("idle patrol", %g % 2));
      %guards.add(%guard);
   }
   for (%tick = 0; %tick < 600; %tick++)
   {
      moveThief(%tick);
      for (%g = 0; %g < %count; %g++)
         %guards.getObject(%g).think(%tick);
   }
   %sum = 0;
   for (%g = 0; %g < %count; %g++)
   {
      %guard = %guards.getObject(%g);
      %sum = (%sum * 5 + %guard.x + %guard.y * 3 + %guard.stamina + 10000) % 1000003;
   }
   %guards.delete();
   %tally = "";
   for (%s = 0; %s < getWordCount(%states); %s++)
      %tally = %tally SPC $Guards::entered[getWord(%states, %s)];
   return %sum @ " " @ $Guards::hits @ %tally;
}

echo("checksum " @ run(10 * ($size $= "" ? 1 : $size)));
