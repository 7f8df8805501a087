-- Level 3: the computer plays with "scripts\ai\level3.lua"; on to the choice of flower.
local menu = require("menu.lib")
Scene.SetEnvParameterInt(0, "AILevelRed", 3)
Scene.SetEnvParameterInt(0, "AILevelYellow", 3)
menu.GoTo(menu.FlowerMenu, menu.FLOWER)
