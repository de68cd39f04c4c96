-- Tile collision: a 40 x 30 map of 16-pixel tiles in tile[tx][ty]; movers
-- sweep across it, each step finding the tile ahead with math.floor(x / 16),
-- bouncing off solid tiles, and testing a box around a target, measuring
-- the distance with math.sqrt when inside.  8 movers times the size, 2,500
-- steps each.
local tile = {}
local function makeMap()
   for tx = 0, 39 do
      tile[tx] = {}
   end
   for ty = 0, 29 do
      for tx = 0, 39 do
         tile[tx][ty] = tx == 0 or ty == 0 or tx == 39 or ty == 29 or (tx * 7 + ty * 13) % 11 == 0
      end
   end
end
local function sweep(x, y, vx, vy, steps)
   local hits, near = 0, 0
   local targetX, targetY = 320, 240
   for s = 1, steps do
      local nx, ny = x + vx, y + vy
      local tx, ty = math.floor(nx / 16), math.floor(ny / 16)
      if tile[tx][ty] then
         hits = hits + 1
         if tile[math.floor(x / 16)][ty] then
            vy = -vy
         else
            vx = -vx
         end
      else
         x, y = nx, ny
      end
      local dx, dy = x - targetX, y - targetY
      if dx > -64 and dx < 64 and dy > -64 and dy < 64 then
         near = near + math.floor(math.sqrt(dx * dx + dy * dy))
      end
      targetX = targetX + 0.25
      if targetX > 600 then
         targetX = 40
      end
   end
   return hits * 7 + near
end
local function run(movers)
   makeMap()
   local sum = 0
   for m = 0, movers - 1 do
      sum = (sum + sweep(24 + (m % 30) * 16.25, 24 + (m % 20) * 8.5, 1.75 - (m % 5) * 0.5, 1.25 + (m % 3) * 0.25, 2500)) % 1000003
   end
   return sum
end
print("checksum " .. run(8 * (tonumber(arg[1]) or 1)))
