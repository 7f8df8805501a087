-- A red chip is put: a flash on the cell and a ring that spreads over its neighbours.
local E = require("game.effects")
local c = E.colour("red")
E.glow(E.white, 0, 0, -0.8, 0.3, 1.1, 220, 0, 0, 12)
E.ring(c, 0, 0, -0.8, 0.5, 2.2, 0.5, 0, 24)
E.ring(E.white, 0, 0, -0.8, 0.4, 1.4, 0.25, 3, 16, 160)
