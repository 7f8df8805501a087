-- Another game against the computer, one level lower.
require("game.again")(-1)
