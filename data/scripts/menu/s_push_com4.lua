-- Level 4: the computer plays with "scripts\ai\level4.lua"; on to the choice of flower.
local menu = require("menu.lib")
Scene.SetEnvParameterInt(0, "AILevelRed", 4)
Scene.SetEnvParameterInt(0, "AILevelYellow", 4)
menu.GoTo(menu.FlowerMenu, menu.FLOWER)
