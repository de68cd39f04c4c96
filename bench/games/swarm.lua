-- A swarm: movers kept in a global list, each steering towards a wandering
-- target; its update works on locals and writes them back, counts its life
-- down and says when it is spent.  The spent are noted, taken out after
-- the frame, and replaced by new ones.  150 movers times the size,
-- 150 frames.
local seed
local function nextRandom()
   seed = (seed * 75 + 74) % 65537
   return seed
end

local targetX, targetY
local Mover = {}
Mover.__index = Mover

function Mover:update()
   local x, y = self.x + self.vx, self.y + self.vy
   if x < 0 or x > 640 then
      self.vx = -self.vx
      x = self.x
   end
   if y < 0 or y > 480 then
      self.vy = -self.vy
      y = self.y
   end
   if x < targetX and self.vx < 3 then
      self.vx = self.vx + 0.25
   elseif x > targetX and self.vx > -3 then
      self.vx = self.vx - 0.25
   end
   if y < targetY and self.vy < 3 then
      self.vy = self.vy + 0.25
   elseif y > targetY and self.vy > -3 then
      self.vy = self.vy - 0.25
   end
   self.x, self.y = x, y
   self.life = self.life - 1
   return self.life <= 0
end

Movers = {}

local function spawnMover()
   local m = setmetatable({}, Mover)
   m.x = nextRandom() % 640
   m.y = nextRandom() % 480
   m.vx = (nextRandom() % 9 - 4) * 0.5
   m.vy = (nextRandom() % 9 - 4) * 0.5
   m.life = 30 + nextRandom() % 120
   Movers[#Movers + 1] = m
end

local function run(count)
   seed = 3
   for i = 1, count do
      spawnMover()
   end
   local spent = 0
   for frame = 0, 149 do
      targetX = 320 + (frame % 50) * 4 - 100
      targetY = 240 + (frame % 30) * 3 - 45
      local dead = {}
      for i = 1, #Movers do
         if Movers[i]:update() then
            dead[#dead + 1] = i
         end
      end
      for k = #dead, 1, -1 do
         Movers[dead[k]] = Movers[#Movers]
         Movers[#Movers] = nil
      end
      for k = 1, #dead do
         spawnMover()
      end
      spent = spent + #dead
   end
   local sum = 0
   for i = 1, #Movers do
      local m = Movers[i]
      sum = (sum + math.floor(m.x) * 3 + math.floor(m.y) + m.life) % 1000003
   end
   return sum .. " " .. spent
end

print("checksum " .. run(150 * (tonumber(arg[1]) or 1)))
