-- main.lua -- the LÖVE side of the particle benchmark (bench/particleVsLove.sh).
--
--    love bench/love-particles <cells.png> <particles> [frames]
--
-- The same frames as bench_particleFrames: as many particle systems as the
-- engine has emitters (1,000 particles a second each at most), emitting over
-- the whole view particles of 2 s life, 8 x 8 pixels (the picture's first
-- 32 x 32 cell at a quarter), moving at 40 pixels a second in every
-- direction.  After 2.2 s of updates in 0.032 s steps and ten warm-up
-- frames, one frame is the update of every system, the draw and the present;
-- it prints "ms <mean ms per frame> live <particles alive at the end>".
local life, maxRate, tick = 2.0, 1000, 0.032
local viewWidth, viewHeight = 1024, 768

local function readPicture(path)
   local file = assert(io.open(path, "rb"))
   local bytes = file:read("a")
   file:close()
   return love.graphics.newImage(love.image.newImageData(love.filesystem.newFileData(bytes, "cells.png")))
end

function love.run()
   local path, count = arg[2], tonumber(arg[3])
   local frames = tonumber(arg[4] or "100")
   love.graphics.setDefaultFilter("nearest", "nearest")
   local image = readPicture(path)
   local quad = love.graphics.newQuad(0, 0, 32, 32, image:getDimensions())
   local emitters = math.ceil(count / (maxRate * life))
   local rate = count / (life * emitters)
   local systems = {}
   for i = 1, emitters do
      local system = love.graphics.newParticleSystem(image, math.ceil(rate * life * 1.1) + 16)
      system:setQuads(quad)
      system:setPosition(viewWidth / 2, viewHeight / 2)
      system:setEmissionArea("uniform", viewWidth / 2, viewHeight / 2)
      system:setEmissionRate(rate)
      system:setParticleLifetime(life, life)
      system:setSpeed(40, 40)
      system:setSpread(2 * math.pi)
      system:setSizes(0.25)
      system:start()
      systems[i] = system
   end
   local function update()
      for i = 1, emitters do systems[i]:update(tick) end
   end
   for _ = 1, math.ceil(life * 1.1 / tick) do update() end

   local function frame()
      love.event.pump()
      for _ in love.event.poll() do end
      update()
      love.graphics.origin()
      love.graphics.clear(0, 0, 0, 1)
      for i = 1, emitters do love.graphics.draw(systems[i]) end
      love.graphics.present()
   end

   return function()
      for _ = 1, 10 do frame() end
      local begin = love.timer.getTime()
      for _ = 1, frames do frame() end
      local spent = love.timer.getTime() - begin
      local live = 0
      for i = 1, emitters do live = live + systems[i]:getCount() end
      io.write(string.format("ms %.3f live %d\n", spent * 1000 / frames, live))
      io.flush()
      return 0
   end
end
