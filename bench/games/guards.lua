-- Guards: a state machine per guard, its state a word ("idle", "patrol",
-- "alert", "chase", "attack", "flee", "rest") chosen on each tick; the game
-- ticks them itself.  The thief they watch walks a fixed loop; every change
-- of state is counted by name.  10 guards times the size, 600 ticks.
local abs, floor = math.abs, math.floor
local thiefX, thiefY
local entered = {}
local hits = 0

local Guard = {}
Guard.__index = Guard

function Guard:enter(state)
   self.state = state
   self.timer = 0
   entered[state] = entered[state] + 1
end

function Guard:distance()
   return abs(self.x - thiefX) + abs(self.y - thiefY)
end

local think = {
   idle = function(self)
      if self:distance() < 120 then
         self:enter("alert")
      elseif self.timer > 20 then
         self:enter("patrol")
      end
   end,
   patrol = function(self)
      self.x = self.x + self.dir * 2
      if self.x < self.home - 60 or self.x > self.home + 60 then
         self.dir = -self.dir
      end
      if self:distance() < 150 then
         self:enter("alert")
      elseif self.timer > 90 then
         self:enter("idle")
      end
   end,
   alert = function(self)
      if self:distance() < 100 then
         self:enter("chase")
      elseif self.timer > 15 then
         self:enter("patrol")
      end
   end,
   chase = function(self)
      self.x = self.x + (self.x < thiefX and 3 or -3)
      self.y = self.y + (self.y < thiefY and 3 or -3)
      self.stamina = self.stamina - 1
      if self:distance() < 8 then
         self:enter("attack")
      elseif self.stamina <= 0 then
         self:enter("flee")
      elseif self:distance() > 220 then
         self:enter("alert")
      end
   end,
   attack = function(self)
      hits = hits + 1
      if self.timer > 4 then
         self:enter(self.stamina > 20 and "chase" or "rest")
      end
   end,
   flee = function(self)
      self.x = self.x + (self.x < self.home and 2 or -2)
      if abs(self.x - self.home) < 4 then
         self:enter("rest")
      end
   end,
   rest = function(self)
      self.stamina = self.stamina + 3
      if self.stamina >= 100 then
         self:enter("idle")
      end
   end,
}

function Guard:think(tick)
   self.timer = self.timer + 1
   local step = think[self.state]
   if step then
      step(self)
   else
      self:enter("idle")
   end
end

local function moveThief(tick)
   local leg = (tick // 50) % 4
   if leg == 0 then
      thiefX = thiefX + 5
   elseif leg == 1 then
      thiefY = thiefY + 4
   elseif leg == 2 then
      thiefX = thiefX - 5
   else
      thiefY = thiefY - 4
   end
end

local function run(count)
   thiefX, thiefY = 100, 100
   local states = { "idle", "patrol", "alert", "chase", "attack", "flee", "rest" }
   for _, state in ipairs(states) do
      entered[state] = 0
   end
   local guards = {}
   for g = 0, count - 1 do
      local guard = setmetatable({
         x = 40 + (g * 53) % 400,
         y = 40 + (g * 29) % 300,
         dir = g % 2 == 0 and 1 or -1,
         stamina = 100,
      }, Guard)
      guard.home = guard.x
      guard:enter(g % 2 == 0 and "idle" or "patrol")
      guards[#guards + 1] = guard
   end
   for tick = 0, 599 do
      moveThief(tick)
      for g = 1, count do
         guards[g]:think(tick)
      end
   end
   local sum = 0
   for g = 1, count do
      local guard = guards[g]
      sum = (sum * 5 + guard.x + guard.y * 3 + guard.stamina + 10000) % 1000003
   end
   local tally = ""
   for _, state in ipairs(states) do
      tally = tally .. " " .. entered[state]
   end
   return sum .. " " .. hits .. tally
end

print("checksum " .. run(10 * (tonumber(arg[1]) or 1)))
