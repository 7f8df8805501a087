-- "PASS" over the panel of the side that has no move (the runner places this at the panel).
local E = require("game.effects")
E.message("pass", 0, 0, -3, 0.9, 40)
E.glow(E.white, 0, 0, -2.5, 0.5, 4.0, 140, 0, 0, 24)
E.ring(E.white, 0, 0, -2.5, 0.8, 5.0, 0.6, 4, 30, 180)
