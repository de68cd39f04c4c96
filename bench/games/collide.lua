-- Tile collision: bodies fall, run and jump through a 40 x 30 map of
-- 16-pixel tiles read from rows of text ("#" is solid).  Each frame a body
-- moves along x, then along y, testing the corners of its 12-pixel box
-- against the tiles, snapping to the tile it hits; speeds are kept in
-- range.  6 bodies times the size, 600 frames.
local floor, abs = math.floor, math.abs
local mapRows = {
   "########################################",
   "#......................................#",
   "#......................................#",
   "#...........####............####.......#",
   "#......................................#",
   "#.....................#................#",
   "#....######...........#.........####...#",
   "#.....................#................#",
   "#..............########................#",
   "#......................................#",
   "#..##..................................#",
   "#.............................######...#",
   "#........#####.........................#",
   "#......................................#",
   "#...................####...............#",
   "#.....#................................#",
   "#.....#..............................###",
   "#.....#######..........................#",
   "#..........................#####.......#",
   "#......................................#",
   "#..................#...................#",
   "####...............#...........#.......#",
   "#..........#########...........#.......#",
   "#..............................#.......#",
   "#.......###....................#####...#",
   "#......................................#",
   "#...............................#......#",
   "#.........####..................#......#",
   "#......................................#",
   "########################################",
}

local solid = {}
local function loadMap()
   for ty = 0, 29 do
      local row = mapRows[ty + 1]
      local line = {}
      for tx = 0, 39 do
         line[tx] = row:sub(tx + 1, tx + 1) == "#"
      end
      solid[ty] = line
   end
end

local function solidAt(x, y)
   return solid[floor(y / 16)][floor(x / 16)]
end

local function boxHits(x, y)
   return solidAt(x, y) or solidAt(x + 11.75, y) or solidAt(x, y + 11.75) or solidAt(x + 11.75, y + 11.75)
end

local function clamp(v, low, high)
   if v < low then return low elseif v > high then return high end
   return v
end

local function stepBody(body, b, frame)
   local x, y, vx = body.x, body.y, body.vx
   local vy = clamp(body.vy + 0.25, -6, 6)
   local nx = x + vx
   if boxHits(nx, y) then
      if vx > 0 then
         nx = floor((nx + 11.75) / 16) * 16 - 12
      else
         nx = (floor(nx / 16) + 1) * 16
      end
      vx = -vx
      body.bumps = body.bumps + 1
   end
   x = nx
   local ny = y + vy
   local ground = false
   if boxHits(x, ny) then
      if vy > 0 then
         ny = floor((ny + 11.75) / 16) * 16 - 12
         ground = true
      else
         ny = (floor(ny / 16) + 1) * 16
      end
      vy = 0
   end
   y = ny
   if ground and (frame + b * 7) % 23 == 0 then
      vy = -5.5
   end
   if abs(vx) < 0.5 then
      vx = b % 2 == 0 and 1.25 or -1.25
   end
   body.x, body.y, body.vx, body.vy = x, y, vx, vy
   return ground
end

local function run(count)
   loadMap()
   local bodies = {}
   for b = 0, count - 1 do
      bodies[b] = { x = 20 + (b * 37) % 580, y = 20 + (b * 13) % 60, vx = 0.75 + (b % 4) * 0.5, vy = 0, bumps = 0 }
   end
   local landed = 0
   for frame = 0, 599 do
      for b = 0, count - 1 do
         if stepBody(bodies[b], b, frame) then
            landed = landed + 1
         end
      end
   end
   local sum = 0
   for b = 0, count - 1 do
      local body = bodies[b]
      sum = (sum + floor(body.x) * 3 + floor(body.y) + body.bumps * 7) % 1000003
   end
   return sum .. " " .. landed
end

print("checksum " .. run(6 * (tonumber(arg[1]) or 1)))
