-- Level 5: the computer plays with "scripts\ai\level5.lua"; on to the choice of flower.
local menu = require("menu.lib")
Scene.SetEnvParameterInt(0, "AILevelRed", 5)
Scene.SetEnvParameterInt(0, "AILevelYellow", 5)
menu.GoTo(menu.FlowerMenu, menu.FLOWER)
