-- You won with red: "YOU WIN!" with sparks in your colour.
local E = require("game.effects")
E.result("you_win", E.colour("red"), true)
