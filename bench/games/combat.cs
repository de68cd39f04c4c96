// Turn-based combat: two teams of units named "Blue" @ %k and "Red" @ %k,
// each built from a template datablock whose numbers are read as
// %this.data.atk; every round each living unit picks a foe by its
// name, rolls, and calls methods of three to five arguments to attack,
// take the hit and keep the score.  A fallen unit stands up again after
// three rounds.  8 units a side times the size, 400 rounds.
datablock SimDataBlock(Knight) { atk = 9; def = 5; hp = 42; crit = 5; };
datablock SimDataBlock(Archer) { atk = 11; def = 2; hp = 30; crit = 3; };
datablock SimDataBlock(Brute) { atk = 13; def = 3; hp = 50; crit = 7; };
datablock SimDataBlock(Cleric) { atk = 5; def = 4; hp = 36; crit = 9; };

function nextRandom()
{
   $seed = ($seed * 75 + 74) % 65537;
   return $seed;
}

function Unit::attack(%this, %foe, %roll, %round)
{
   %damage = %this.data.atk + %roll - %foe.data.def;
   if (%damage < 1)
      %damage = 1;
   %crit = %roll % %this.data.crit == 0;
   return %foe.takeHit(%damage, %this, %round, %crit);
}

function Unit::takeHit(%this, %damage, %from, %round, %crit)
{
   if (%crit)
      %damage *= 2;
   %this.hp -= %damage;
   Score.add(%from.team, %damage, %crit, %round);
   if (%this.hp > 0)
      return 0;
   %this.downSince = %round;
   return 1;
}

function Unit::standUp(%this, %round)
{
   if (%this.hp <= 0 && %round - %this.downSince >= 3)
      %this.hp = %this.data.hp;
}

function Score::add(%this, %team, %damage, %crit, %round)
{
   %this.damage[%team] += %damage;
   if (%crit)
      %this.crits[%team]++;
   %this.last = %round;
}

function makeTeam(%team, %count, %shift)
{
   %kinds = "Knight Archer Brute Cleric";
   for (%k = 0; %k < %count; %k++)
   {
      %kind = getWord(%kinds, (%k + %shift) % 4);
      new ScriptObject(%team @ %k)
      {
         class = Unit;
         team = %team;
         data = %kind;
         hp = %kind.hp;
      };
   }
}

function fightRound(%side, %other, %count, %round)
{
   %downed = 0;
   for (%k = 0; %k < %count; %k++)
   {
      %unit = %side @ %k;
      if (%unit.hp <= 0)
         continue;
      %foe = %other @ (%k * 5 + %round) % %count;
      if (%foe.hp <= 0)
         %foe = %other @ (%k + 1) % %count;
      if (%foe.hp > 0)
         %downed += %unit.attack(%foe, nextRandom() % 8, %round);
   }
   return %downed;
}

function run(%count)
{
   $seed = 9;
   new ScriptObject(Score);
   makeTeam("Blue", %count, 0);
   makeTeam("Red", %count, 1);
   %downed = 0;
   for (%round = 0; %round < 400; %round++)
   {
      %downed += fightRound("Blue", "Red", %count, %round);
      %downed += fightRound("Red", "Blue", %count, %round);
      for (%k = 0; %k < %count; %k++)
      {
         ("Blue" @ %k).standUp(%round);
         ("Red" @ %k).standUp(%round);
      }
   }
   %sum = 0;
   for (%k = 0; %k < %count; %k++)
   {
      %sum = (%sum * 3 + ("Blue" @ %k).hp + 2 * ("Red" @ %k).hp + 1000) % 1000003;
      ("Blue" @ %k).delete();
      ("Red" @ %k).delete();
   }
   %sum = %sum @ " " @ Score.damage["Blue"] @ " " @ Score.damage["Red"] @ " " @ Score.crits["Blue"] @ " " @ Score.crits["Red"] @ " " @ %downed;
   Score.delete();
   return %sum;
}

echo("checksum " @ run(8 * ($size $= "" ? 1 : $size)));
