-- The computer won with red: "COM WINS" with rings in its colour, no celebration.
local E = require("game.effects")
E.result("com_win", E.colour("red"), false)
