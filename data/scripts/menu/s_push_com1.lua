-- Level 1: the computer plays with "scripts\ai\level1.lua"; on to the choice of flower.
local menu = require("menu.lib")
Scene.SetEnvParameterInt(0, "AILevelRed", 1)
Scene.SetEnvParameterInt(0, "AILevelYellow", 1)
menu.GoTo(menu.FlowerMenu, menu.FLOWER)
