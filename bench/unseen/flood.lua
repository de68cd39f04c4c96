-- Caves: a cave map grown by a cellular automaton, then its open regions
-- found by flood fill with a queue.  The map is 40 x (20 times the size).
local function noise(x, y, seed)
   local h = (x * 374761 + y * 668265 + seed * 982451) & 1048575
   h = (h ~ (h >> 7)) * 1103 & 1048575
   return h % 100
end

local cave, region = {}, {}

local function grow(w, h)
   for x = 0, w - 1 do
      cave[x] = {}
      region[x] = {}
   end
   for y = 0, h - 1 do
      for x = 0, w - 1 do
         cave[x][y] = (x == 0 or y == 0 or x == w - 1 or y == h - 1 or noise(x, y, 7) < 45) and 1 or 0
      end
   end
   local nxt = {}
   for x = 0, w - 1 do nxt[x] = {} end
   for pass = 1, 4 do
      for y = 1, h - 2 do
         for x = 1, w - 2 do
            local walls = 0
            for dy = -1, 1 do
               for dx = -1, 1 do
                  walls = walls + cave[x + dx][y + dy]
               end
            end
            nxt[x][y] = walls >= 5 and 1 or 0
         end
      end
      for y = 1, h - 2 do
         for x = 1, w - 2 do
            cave[x][y] = nxt[x][y]
         end
      end
   end
end

local function fill(sx, sy, mark)
   local head, tail = 0, 1
   local qx, qy = { [0] = sx }, { [0] = sy }
   region[sx][sy] = mark
   while head < tail do
      local x, y = qx[head], qy[head]
      head = head + 1
      for d = 0, 3 do
         local nx = x + (d == 0 and 1 or 0) - (d == 1 and 1 or 0)
         local ny = y + (d == 2 and 1 or 0) - (d == 3 and 1 or 0)
         if cave[nx][ny] == 0 and region[nx][ny] == nil then
            region[nx][ny] = mark
            qx[tail], qy[tail] = nx, ny
            tail = tail + 1
         end
      end
   end
   return tail
end

local function run(size)
   local w, h = 40, 20 * size
   grow(w, h)
   local regions, largest, sum = 0, 0, 0
   for y = 1, h - 2 do
      for x = 1, w - 2 do
         if cave[x][y] == 0 and region[x][y] == nil then
            regions = regions + 1
            local cells = fill(x, y, regions)
            if cells > largest then largest = cells end
            sum = (sum * 31 + cells * (x + 1) + y) % 1000003
         end
      end
   end
   return regions .. " " .. largest .. " " .. sum
end

print("checksum " .. run(tonumber(arg[1]) or 1))
