-- The sunflower: you play yellow; the computer plays red and moves first.
local menu = require("menu.lib")
menu.StartGame("com", "you")
