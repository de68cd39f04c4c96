-- Spatial hash: points wander over a field of 32-pixel cells; every frame
-- the cells are emptied and refilled with the points inside them, then each
-- point counts its neighbours within 30 pixels in the nine cells around it.
-- The field is 20 x 15 cells times the size wide, 300 points each 20 x 15
-- cells, 12 frames.
local seed
local function nextRandom()
   seed = (seed * 75 + 74) % 65537
   return seed
end

local function run(size)
   seed = 7
   local cols = 20 * size
   local width = cols * 32
   local count = 300 * size
   local px, py, vx, vy = {}, {}, {}, {}
   for i = 1, count do
      px[i] = nextRandom() % width
      py[i] = nextRandom() % 480
      vx[i] = nextRandom() % 7 - 3
      vy[i] = nextRandom() % 7 - 3
   end
   local cells = {}
   local pairs = 0
   for frame = 1, 12 do
      for c = 0, cols * 15 - 1 do
         cells[c] = {}
      end
      for i = 1, count do
         local cell = cells[(py[i] // 32) * cols + px[i] // 32]
         cell[#cell + 1] = i
      end
      for i = 1, count do
         local x, y = px[i], py[i]
         local cx, cy = x // 32, y // 32
         local found = 0
         for ny = cy - 1, cy + 1 do
            if ny >= 0 and ny < 15 then
               for nx = cx - 1, cx + 1 do
                  if nx >= 0 and nx < cols then
                     local cell = cells[ny * cols + nx]
                     for w = 1, #cell do
                        local j = cell[w]
                        if j ~= i then
                           local dx, dy = px[j] - x, py[j] - y
                           if dx * dx + dy * dy < 900 then
                              found = found + 1
                           end
                        end
                     end
                  end
               end
            end
         end
         pairs = (pairs + found) % 1000003
      end
      for i = 1, count do
         local x, y = px[i] + vx[i], py[i] + vy[i]
         if x < 0 or x >= width then
            vx[i] = -vx[i]
            x = px[i]
         end
         if y < 0 or y >= 480 then
            vy[i] = -vy[i]
            y = py[i]
         end
         px[i], py[i] = x, y
      end
   end
   local spread = 0
   for i = 1, count do
      spread = (spread + px[i] * 3 + py[i]) % 1000003
   end
   return pairs .. " " .. spread
end

print("checksum " .. run(tonumber(arg[1]) or 1))
