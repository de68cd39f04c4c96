-- Sparks: particles whose position and velocity are vectors {x, y, z},
-- kept in arrays and moved by functions making new vectors each frame; a
-- spark falls under gravity, bounces off the walls and the floor, is
-- counted as fast by its dot product, and is born again when its life runs
-- out.  200 sparks times the size, 100 frames.
local function vectorAdd(a, b)
   return { a[1] + b[1], a[2] + b[2], a[3] + b[3] }
end
local function vectorScale(a, s)
   return { a[1] * s, a[2] * s, a[3] * s }
end
local function vectorDot(a, b)
   return a[1] * b[1] + a[2] * b[2] + a[3] * b[3]
end
local seed
local function nextRandom()
   seed = (seed * 75 + 74) % 65537
   return seed
end
local pos, vel, life = {}, {}, {}
local function spawn(i)
   pos[i] = { nextRandom() % 640, nextRandom() % 240, 0 }
   vel[i] = { (nextRandom() % 17 - 8) * 0.25, (nextRandom() % 9 - 4) * 0.5, 0 }
   life[i] = 20 + nextRandom() % 80
end
local function run(n)
   seed = 1
   for i = 0, n - 1 do
      spawn(i)
   end
   local gravity = { 0, 0.25, 0 }
   local fast, born = 0, 0
   for frame = 1, 100 do
      for i = 0, n - 1 do
         local v = vectorAdd(vel[i], gravity)
         local p = vectorAdd(pos[i], v)
         local x, y = p[1], p[2]
         if x < 0 or x > 640 then
            v = vectorScale(v, -1)
            p = vectorAdd(p, vectorScale(v, 2))
         end
         if y > 480 then
            p = { x, 960 - y, 0 }
            v = { v[1], -v[2], 0 }
         end
         if vectorDot(v, v) > 16 then
            fast = fast + 1
         end
         pos[i] = p
         vel[i] = v
         life[i] = life[i] - 1
         if life[i] <= 0 then
            spawn(i)
            born = born + 1
         end
      end
   end
   local sum = 0
   for i = 0, n - 1 do
      sum = (sum + math.floor(pos[i][1]) * 3 + math.floor(pos[i][2])) % 1000003
   end
   return sum .. " " .. fast .. " " .. born
end
print("checksum " .. run(200 * (tonumber(arg[1]) or 1)))
