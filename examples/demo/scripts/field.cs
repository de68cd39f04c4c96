// field.cs -- the field: a row of cells, some holding berries.

function Field::create(%size)
{
   new SimGroup(FieldCells);
   $Field::size = %size;
   for (%i = 0; %i < %size; %i++)
   {
      // Berries grow on every third cell.
      %cell = new ScriptObject() { class = "FieldCell"; position = %i; berries = (%i % 3 == 0) ? 2 : 0; };
      FieldCells.add(%cell);
      $Field::cell[%i] = %cell;
   }
}

function Field::berriesLeft()
{
   %total = 0;
   for (%i = 0; %i < FieldCells.getCount(); %i++)
      %total += FieldCells.getObject(%i).berries;
   return %total;
}

function Field::report()
{
   %row = "";
   for (%i = 0; %i < $Field::size; %i++)
      %row = %row @ ($Field::cell[%i].berries > 0 ? "*" : ".");
   echo("field [" @ %row @ "]  berries left: " @ Field::berriesLeft());
}

function FieldCell::eat(%this)
{
   if (%this.berries <= 0)
      return false;
   %this.berries--;
   return true;
}
