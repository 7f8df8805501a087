-- Back from the choice of level to the mode menu.
local menu = require("menu.lib")
menu.GoTo(menu.ModeMenu, menu.MODE, "cursor8_edited")
