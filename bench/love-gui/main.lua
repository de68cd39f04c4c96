-- main.lua -- the LÖVE side of the GUI benchmark (bench/guiVsLove.sh).
--
--    love bench/love-gui <font.ttf> <texts|rects> <controls> [frames]
--
-- The same frames as bench_guiFrames.  "texts": N strings "Text <i>" on a
-- grid of 51 x 15 cells (20 columns) in the given font at 11 pixels, white,
-- each centred vertically in its cell.  "rects": N rectangles on a grid of
-- 25 x 30 cells (40 columns), each 24 x 29, filled and outlined one pixel
-- wide ("rough" lines, as the engine draws them).  Drawn the way a LÖVE user
-- would, one print or two rectangle calls per control every frame; LÖVE
-- batches them itself.  One frame is the draw and the present; after a
-- warm-up it prints "ms <mean ms per frame>".
local function readFont(path, size)
   local file = assert(io.open(path, "rb"))
   local bytes = file:read("a")
   file:close()
   return love.graphics.newFont(love.filesystem.newFileData(bytes, "font.ttf"), size)
end

function love.run()
   local fontPath, kind, count = arg[2], arg[3], tonumber(arg[4])
   local frames = tonumber(arg[5] or "100")
   local draw
   if kind == "texts" then
      local font = readFont(fontPath, 11)
      love.graphics.setFont(font)
      local texts, xs, ys = {}, {}, {}
      for i = 0, count - 1 do
         texts[i] = "Text " .. i
         xs[i] = (i % 20) * 51
         ys[i] = (math.floor(i / 20) % 51) * 15 + math.floor((15 - font:getHeight()) / 2)
      end
      draw = function()
         love.graphics.setColor(1, 1, 1, 1)
         for i = 0, count - 1 do love.graphics.print(texts[i], xs[i], ys[i]) end
      end
   else
      love.graphics.setLineStyle("rough")
      love.graphics.setLineWidth(1)
      local xs, ys = {}, {}
      for i = 0, count - 1 do
         xs[i] = (i % 40) * 25
         ys[i] = (math.floor(i / 40) % 25) * 30
      end
      draw = function()
         for i = 0, count - 1 do
            love.graphics.setColor(40 / 255, 80 / 255, 160 / 255, 1)
            love.graphics.rectangle("fill", xs[i], ys[i], 24, 29)
            love.graphics.setColor(1, 1, 1, 1)
            love.graphics.rectangle("line", xs[i] + 0.5, ys[i] + 0.5, 23, 28)
         end
      end
   end

   local function frame()
      love.event.pump()
      for _ in love.event.poll() do end
      love.graphics.origin()
      love.graphics.clear(0, 0, 0, 1)
      draw()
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
