-- Another game against the computer, one level higher.
require("game.again")(1)
