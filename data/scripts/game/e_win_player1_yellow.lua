-- Player 1 won with yellow: "PLAYER 1 WINS!" with sparks in that colour.
local E = require("game.effects")
E.result("player1_win", E.colour("yellow"), true)
