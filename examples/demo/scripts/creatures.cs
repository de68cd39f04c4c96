// creatures.cs -- the creatures: each walks its own way, eats and gets hungry.

function Creatures::create()
{
   new SimGroup(Herd);
   Creatures::add("Ada", 0, 1);
   Creatures::add("Bo", 11, -1);
   Creatures::add("Cy", 5, 2);
}

function Creatures::add(%name, %position, %step)
{
   %creature = new ScriptObject(%name) { class = "Creature"; position = %position; step = %step; food = 3; };
   Herd.add(%creature);
   echo(%name @ " enters at cell " @ %position);
}

function Creatures::move()
{
   for (%i = 0; %i < Herd.getCount(); %i++)
      Herd.getObject(%i).walk();
}

function Creatures::countAlive()
{
   %alive = 0;
   for (%i = 0; %i < Herd.getCount(); %i++)
      if (Herd.getObject(%i).food > 0)
         %alive++;
   return %alive;
}

function Creatures::report()
{
   for (%i = 0; %i < Herd.getCount(); %i++)
   {
      %c = Herd.getObject(%i);
      echo(%c.getName() @ ": cell " @ %c.position @ ", food " @ %c.food);
   }
}

function Creature::walk(%this)
{
   if (%this.food <= 0)
      return;
   %next = %this.position + %this.step;
   // Bounce off the ends of the field.
   if (%next < 0 || %next >= $Field::size)
   {
      %this.step = -%this.step;
      %next = %this.position + %this.step;
   }
   %this.position = %next;
   %this.food--;
   if ($Field::cell[%next].eat())
   {
      %this.food += 2;
      echo("turn " @ $turn @ ": " @ %this.getName() @ " eats at cell " @ %next);
   }
   else if (%this.food == 0)
      echo("turn " @ $turn @ ": " @ %this.getName() @ " is too hungry to go on");
}
