-- One player against the computer: on to the choice of level.
local menu = require("menu.lib")
menu.GoTo(menu.LevelMenu, menu.LEVEL)
