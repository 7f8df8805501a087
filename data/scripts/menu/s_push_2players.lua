-- Two players on one machine: red is player 1, yellow player 2; no computer, no records.
local menu = require("menu.lib")
menu.StartGame("p1", "p2")
