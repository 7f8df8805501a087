-- Player 2 won with red: "PLAYER 2 WINS!" with sparks in that colour.
local E = require("game.effects")
E.result("player2_win", E.colour("red"), true)
