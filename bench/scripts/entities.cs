// Entities: N ScriptObjects with position, velocity and life fields, kept in
// a SimSet, each moved by its update method every frame for 200 frames;
// the dead are deleted and replaced by new ones.  N = 500 times the size.
function Entity::update(%this)
{
   %this.x += %this.vx;
   %this.y += %this.vy;
   %this.vy += 0.5;
   if (%this.x < 0)
   {
      %this.x = -%this.x;
      %this.vx = -%this.vx;
   }
   else if (%this.x > 640)
   {
      %this.x = 1280 - %this.x;
      %this.vx = -%this.vx;
   }
   if (%this.y > 480)
   {
      %this.y = 960 - %this.y;
      %this.vy = -%this.vy;
   }
   %this.life -= 1;
}
function nextRandom()
{
   $seed = ($seed * 75 + 74) % 65537;
   return $seed;
}
function spawn()
{
   %e = new ScriptObject() { class = Entity; };
   %e.x = nextRandom() % 640;
   %e.y = nextRandom() % 240;
   %e.vx = (nextRandom() % 17 - 8) * 0.25;
   %e.vy = (nextRandom() % 9 - 4) * 0.5;
   %e.life = 50 + nextRandom() % 150;
   return %e;
}
function run(%n)
{
   $seed = 1;
   %set = new SimSet();
   for (%i = 0; %i < %n; %i++)
      %set.add(spawn());
   %born = 0;
   for (%frame = 0; %frame < 200; %frame++)
   {
      for (%i = %set.getCount() - 1; %i >= 0; %i--)
      {
         %e = %set.getObject(%i);
         %e.update();
         if (%e.life <= 0)
         {
            %e.delete();
            %set.add(spawn());
            %born++;
         }
      }
   }
   %sum = 0;
   for (%i = 0; %i < %set.getCount(); %i++)
   {
      %e = %set.getObject(%i);
      %sum = (%sum + mFloor(%e.x) * 3 + mFloor(%e.y)) % 1000003;
   }
   while (%set.getCount() > 0)
      %set.getObject(0).delete();
   %set.delete();
   return %sum @ " " @ %born;
}
echo("checksum " @ run(500 * ($size $= "" ? 1 : $size)));
