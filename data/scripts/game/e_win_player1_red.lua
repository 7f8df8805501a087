-- Player 1 won with red: "PLAYER 1 WINS!" with sparks in that colour.
local E = require("game.effects")
E.result("player1_win", E.colour("red"), true)
