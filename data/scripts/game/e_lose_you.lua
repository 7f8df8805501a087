-- You lost: the picture dims behind "YOU LOSE".
local E = require("game.effects")
E.glow({110, 100, 60}, 0, 0, -3, 4.0, 30.0, 0, 110, 0, -40, 2)
E.message("you_lose", 0, 1.2, -5, 1.7, -1, 10)
E.ring({150, 170, 255}, 0, 1.2, -4.5, 1.0, 9.0, 1.0, 10, 45, 140)
