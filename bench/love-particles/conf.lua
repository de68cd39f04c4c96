-- conf.lua -- the LÖVE side of the particle benchmark: a 1024 x 768 window, vertical sync off, no audio.
function love.conf(t)
   t.window.title = "particle frames"
   t.window.width = 1024
   t.window.height = 768
   t.window.vsync = 0
   t.modules.audio = false
   t.modules.sound = false
   t.modules.joystick = false
   t.modules.physics = false
end
