-- A draw: "DRAW" with rings in both colours.
local E = require("game.effects")
E.message("draw", 0, 1.2, -5, 1.7, -1)
E.ring(E.red, 0, 1.2, -4.5, 1.0, 10.0, 1.2, 0, 40)
E.ring(E.yellow, 0, 1.2, -4.5, 1.0, 10.0, 1.2, 12, 40)
