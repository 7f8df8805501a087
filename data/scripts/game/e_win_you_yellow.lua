-- You won with yellow: "YOU WIN!" with sparks in your colour.
local E = require("game.effects")
E.result("you_win", E.colour("yellow"), true)
