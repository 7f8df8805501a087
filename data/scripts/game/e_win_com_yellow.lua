-- The computer won with yellow: "COM WINS" with rings in its colour, no celebration.
local E = require("game.effects")
E.result("com_win", E.colour("yellow"), false)
