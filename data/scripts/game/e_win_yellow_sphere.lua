-- The winner's chips glow yellow, three slow pulses.
local E = require("game.effects")
local c = E.colour("yellow")
for i = 0, 2 do
  E.glow(c, 0, 0, -0.7, 0.5, 1.0, 170, 0, i * 30, 30)
end
