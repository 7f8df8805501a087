-- One more game with the same players, colours and levels.
require("game.again")(0)
