-- Particles with vectors: each particle keeps its position and velocity
-- as {x, y, z} tables, moved with vector functions that make new ones, and
-- bounces off the floor; a particle whose life runs out starts again at one
-- of the emitters.  40 particles times the size, 150 steps.
local gravity = { 0, -0.5, 0 }
local step = 0.5

local function add(a, b)
   return { a[1] + b[1], a[2] + b[2], a[3] + b[3] }
end
local function scale(a, s)
   return { a[1] * s, a[2] * s, a[3] * s }
end

local seed
local function nextRandom()
   seed = (seed * 75 + 74) % 65537
   return seed
end

local emitters = { [0] = { 100, 20, 0 }, { 320, 60, -8 }, { 540, 10, 4 } }

local Particle = {}
Particle.__index = Particle

function Particle:launch(emitter)
   local e = emitters[emitter]
   self.pos = { e[1], e[2], e[3] }
   self.vel = { (nextRandom() % 17 - 8) * 0.25, (nextRandom() % 13) * 0.5, (nextRandom() % 9 - 4) * 0.25 }
   self.life = 40 + nextRandom() % 60
   self.emitter = emitter
end

function Particle:step()
   self.vel = add(self.vel, gravity)
   local pos = add(self.pos, scale(self.vel, step))
   if pos[2] < 0 then
      pos[2] = -pos[2]
      local vel = self.vel
      self.vel = { vel[1], -vel[2], vel[3] }
      self.bounces = self.bounces + 1
   end
   self.pos = pos
   self.life = self.life - 1
   return self.life > 0
end

local function run(count)
   seed = 5
   local particles = {}
   for i = 1, count do
      local p = setmetatable({ bounces = 0 }, Particle)
      p:launch((i - 1) % 3)
      particles[i] = p
   end
   local relaunched = 0
   for s = 1, 150 do
      for i = 1, count do
         local p = particles[i]
         if not p:step() then
            p:launch((p.emitter + 1) % 3)
            relaunched = relaunched + 1
         end
      end
   end
   local sum = 0
   for i = 1, count do
      local p = particles[i]
      local pos = p.pos
      sum = (sum + math.floor(pos[1]) * 5 + math.floor(pos[2]) * 3 + math.floor(pos[3]) + p.bounces) % 1000003
   end
   return sum .. " " .. relaunched
end

print("checksum " .. run(40 * (tonumber(arg[1]) or 1)))
