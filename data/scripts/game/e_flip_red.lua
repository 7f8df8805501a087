-- A chip turns red: a quick ring round its cell.
local E = require("game.effects")
E.ring(E.colour("red"), 0, 0, -0.8, 0.45, 1.2, 0.3, 0, 18, 200)
