-- Level 2: the computer plays with "scripts\ai\level2.lua"; on to the choice of flower.
local menu = require("menu.lib")
Scene.SetEnvParameterInt(0, "AILevelRed", 2)
Scene.SetEnvParameterInt(0, "AILevelYellow", 2)
menu.GoTo(menu.FlowerMenu, menu.FLOWER)
