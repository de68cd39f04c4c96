-- Turn-based combat: two teams of units, each built from a template table
-- whose numbers are read as unit.data.atk; every round each living unit
-- picks a foe, rolls, and calls methods of three to five arguments to
-- attack, take the hit and keep the score.  A fallen unit stands up again
-- after three rounds.  8 units a side times the size, 400 rounds.
local templates = {
   Knight = { atk = 9, def = 5, hp = 42, crit = 5 },
   Archer = { atk = 11, def = 2, hp = 30, crit = 3 },
   Brute = { atk = 13, def = 3, hp = 50, crit = 7 },
   Cleric = { atk = 5, def = 4, hp = 36, crit = 9 },
}
local kinds = { "Knight", "Archer", "Brute", "Cleric" }

local seed
local function nextRandom()
   seed = (seed * 75 + 74) % 65537
   return seed
end

local Score = { damage = {}, crits = {}, last = 0 }
function Score:add(team, damage, crit, round)
   self.damage[team] = (self.damage[team] or 0) + damage
   if crit then
      self.crits[team] = (self.crits[team] or 0) + 1
   end
   self.last = round
end

local Unit = {}
Unit.__index = Unit

function Unit:attack(foe, roll, round)
   local damage = self.data.atk + roll - foe.data.def
   if damage < 1 then
      damage = 1
   end
   local crit = roll % self.data.crit == 0
   return foe:takeHit(damage, self, round, crit)
end

function Unit:takeHit(damage, from, round, crit)
   if crit then
      damage = damage * 2
   end
   self.hp = self.hp - damage
   Score:add(from.team, damage, crit, round)
   if self.hp > 0 then
      return 0
   end
   self.downSince = round
   return 1
end

function Unit:standUp(round)
   if self.hp <= 0 and round - self.downSince >= 3 then
      self.hp = self.data.hp
   end
end

local function makeTeam(team, count, shift)
   local units = {}
   for k = 0, count - 1 do
      local data = templates[kinds[(k + shift) % 4 + 1]]
      units[k] = setmetatable({ team = team, data = data, hp = data.hp }, Unit)
   end
   return units
end

local function fightRound(side, other, count, round)
   local downed = 0
   for k = 0, count - 1 do
      local unit = side[k]
      if unit.hp > 0 then
         local foe = other[(k * 5 + round) % count]
         if foe.hp <= 0 then
            foe = other[(k + 1) % count]
         end
         if foe.hp > 0 then
            downed = downed + unit:attack(foe, nextRandom() % 8, round)
         end
      end
   end
   return downed
end

local function run(count)
   seed = 9
   local blue = makeTeam("Blue", count, 0)
   local red = makeTeam("Red", count, 1)
   local downed = 0
   for round = 0, 399 do
      downed = downed + fightRound(blue, red, count, round)
      downed = downed + fightRound(red, blue, count, round)
      for k = 0, count - 1 do
         blue[k]:standUp(round)
         red[k]:standUp(round)
      end
   end
   local sum = 0
   for k = 0, count - 1 do
      sum = (sum * 3 + blue[k].hp + 2 * red[k].hp + 1000) % 1000003
   end
   return sum .. " " .. Score.damage.Blue .. " " .. Score.damage.Red .. " " .. Score.crits.Blue .. " " ..
      Score.crits.Red .. " " .. downed
end

print("checksum " .. run(8 * (tonumber(arg[1]) or 1)))
