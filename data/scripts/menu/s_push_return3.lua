-- Back from the choice of flower to the choice of level.
local menu = require("menu.lib")
menu.GoTo(menu.LevelMenu, menu.LEVEL, "cursor8_edited")
