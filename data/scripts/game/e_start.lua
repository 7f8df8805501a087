-- "GAME START" over the board while the spheres fly in; rings in both colours spread from it.
local E = require("game.effects")
E.message("game_start", 0, 0.4, -6, 1.5, 56, 10)
E.glow(E.white, 0, 0.4, -5.5, 1.0, 10.0, 120, 0, 10, 30)
E.ring(E.red, 0, 0.4, -5.5, 1.5, 12.0, 1.2, 14, 45)
E.ring(E.yellow, 0, 0.4, -5.5, 1.0, 10.0, 1.0, 24, 45)
