// Particles with vector texts: each particle keeps its position and
// velocity as "x y z" texts, moved with VectorAdd and VectorScale, its
// height read back with getWord to bounce off the floor; a particle whose
// life runs out starts again at one of the emitters.  40 particles times
// the size, 150 steps.
$Particles::gravity = "0 -0.5 0";
$Particles::step = 0.5;

function nextRandom()
{
   $seed = ($seed * 75 + 74) % 65537;
   return $seed;
}

function Particle::launch(%this, %emitter)
{
   %this.pos = $Particles::emitter[%emitter];
   %this.vel = (nextRandom() % 17 - 8) * 0.25 SPC (nextRandom() % 13) * 0.5 SPC (nextRandom() % 9 - 4) * 0.25;
   %this.life = 40 + nextRandom() % 60;
   %this.emitter = %emitter;
}

function Particle::step(%this)
{
   %this.vel = VectorAdd(%this.vel, $Particles::gravity);
   %pos = VectorAdd(%this.pos, VectorScale(%this.vel, $Particles::step));
   if (getWord(%pos, 1) < 0)
   {
      %pos = getWord(%pos, 0) SPC -getWord(%pos, 1) SPC getWord(%pos, 2);
      %this.vel = getWord(%this.vel, 0) SPC -getWord(%this.vel, 1) SPC getWord(%this.vel, 2);
      %this.bounces++;
   }
   %this.pos = %pos;
   %this.life--;
   return %this.life > 0;
}

function run(%count)
{
   $seed = 5;
   $Particles::emitter[0] = "100 20 0";
   $Particles::emitter[1] = "320 60 -8";
   $Particles::emitter[2] = "540 10 4";
   for (%i = 0; %i < %count; %i++)
   {
      $particle[%i] = new ScriptObject() { class = Particle; };
      $particle[%i].launch(%i % 3);
   }
   %relaunched = 0;
   for (%s = 0; %s < 150; %s++)
   {
      for (%i = 0; %i < %count; %i++)
      {
         %p = $particle[%i];
         if (!%p.step())
         {
            %p.launch((%p.emitter + 1) % 3);
            %relaunched++;
         }
      }
   }
   %sum = 0;
   for (%i = 0; %i < %count; %i++)
   {
      %p = $particle[%i];
      %pos = %p.pos;
      %sum = (%sum + mFloor(getWord(%pos, 0)) * 5 + mFloor(getWord(%pos, 1)) * 3 + mFloor(getWord(%pos, 2)) + %p.bounces) % 1000003;
      %p.delete();
   }
   return %sum @ " " @ %relaunched;
}

echo("checksum " @ run(40 * ($size $= "" ? 1 : $size)));
