-- main.lua -- the LÖVE side of the sprite benchmark (bench/spriteVsLove.sh).
--
--    love bench/love <cells.png> <sprites> [outside 0|1] [frames]
--
-- The same frames as bench_spriteFrames: a strip of 32 x 32 cells, every
-- sprite walking over all of them (0.4 s a cycle, 0.032 s a frame) from its
-- own start frame, at the same seeded places; with outside = 1 every second
-- sprite stands to the right of the view.  The sprites are drawn the way a
-- LÖVE user would: one SpriteBatch over the picture, each sprite's quad set
-- again every frame, one draw of the batch.  One frame is the update, the
-- draw and the present; after a warm-up it prints "ms <mean ms per frame>".
local cellSize, cellCount, viewWidth, viewHeight = 32, 8, 1024, 768
local tick, cycle = 0.032, 0.4

local function readPicture(path)
   local file = assert(io.open(path, "rb"))
   local bytes = file:read("a")
   file:close()
   return love.graphics.newImage(love.image.newImageData(love.filesystem.newFileData(bytes, "cells.png")))
end

function love.run()
   local path, count = arg[2], tonumber(arg[3])
   local outside = tonumber(arg[4] or "0") ~= 0
   local frames = tonumber(arg[5] or "100")
   love.graphics.setDefaultFilter("nearest", "nearest")
   local image = readPicture(path)
   local quads = {}
   for i = 0, cellCount - 1 do
      quads[i] = love.graphics.newQuad(i * cellSize, 0, cellSize, cellSize, image:getDimensions())
   end

   -- The engine's seeded sequence: x = x * 1103515245 + 12345 (mod 2^31).
   -- Numbers are doubles here, so the product is made of two exact halves
   -- (1103515245 = 16838 * 65536 + 20077).
   local state = 1
   local function nextSeeded()
      local high = (state * 16838) % 32768
      state = (state * 20077 + high * 65536 + 12345) % 2147483648
      return state
   end
   local xs, ys, starts = {}, {}, {}
   for i = 0, count - 1 do
      local x = nextSeeded() % (viewWidth - cellSize)
      ys[i] = nextSeeded() % (viewHeight - cellSize)
      starts[i] = nextSeeded() % cellCount
      if outside and i % 2 == 1 then x = x + 2 * viewWidth end
      xs[i] = x
   end
   local batch = love.graphics.newSpriteBatch(image, count, "stream")
   for i = 0, count - 1 do batch:add(quads[starts[i]], xs[i], ys[i]) end

   local time = 0
   local function frame()
      love.event.pump()
      for _ in love.event.poll() do end
      time = time + tick
      local step = time / cycle * cellCount
      for i = 0, count - 1 do
         batch:set(i + 1, quads[math.floor(starts[i] + step) % cellCount], xs[i], ys[i])
      end
      love.graphics.origin()
      love.graphics.clear(0, 0, 0, 1)
      love.graphics.draw(batch)
      love.graphics.present()
   end

   return function()
      for _ = 1, 10 do frame() end
      local begin = love.timer.getTime()
      for _ = 1, frames do frame() end
      local spent = love.timer.getTime() - begin
      io.write(string.format("ms %.3f\n", spent * 1000 / frames))
      io.flush()
      return 0
   end
end
