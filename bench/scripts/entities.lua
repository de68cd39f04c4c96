-- Entities: N tables with position, velocity and life fields and an update
-- method, kept in a list, each moved every frame for 200 frames; the dead
-- are taken out and replaced by new ones.  N = 500 times the size.
local Entity = {}
Entity.__index = Entity
function Entity:update()
   self.x = self.x + self.vx
   self.y = self.y + self.vy
   self.vy = self.vy + 0.5
   if self.x < 0 then
      self.x = -self.x
      self.vx = -self.vx
   elseif self.x > 640 then
      self.x = 1280 - self.x
      self.vx = -self.vx
   end
   if self.y > 480 then
      self.y = 960 - self.y
      self.vy = -self.vy
   end
   self.life = self.life - 1
end
local seed
local function nextRandom()
   seed = (seed * 75 + 74) % 65537
   return seed
end
local function spawn()
   local e = setmetatable({}, Entity)
   e.x = nextRandom() % 640
   e.y = nextRandom() % 240
   e.vx = (nextRandom() % 17 - 8) * 0.25
   e.vy = (nextRandom() % 9 - 4) * 0.5
   e.life = 50 + nextRandom() % 150
   return e
end
local function run(n)
   seed = 1
   local set = {}
   for i = 1, n do
      set[#set + 1] = spawn()
   end
   local born = 0
   for frame = 1, 200 do
      for i = #set, 1, -1 do
         local e = set[i]
         e:update()
         if e.life <= 0 then
            table.remove(set, i)
            set[#set + 1] = spawn()
            born = born + 1
         end
      end
   end
   local sum = 0
   for i = 1, #set do
      local e = set[i]
      sum = (sum + math.floor(e.x) * 3 + math.floor(e.y)) % 1000003
   end
   return sum .. " " .. born
end
print("checksum " .. run(500 * (tonumber(arg[1]) or 1)))
