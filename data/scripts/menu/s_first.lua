-- The menu: the camera rises from below the water to the mode menu while the menu's music
-- fades in; input waits until the camera has arrived.
local menu = require("menu.lib")

Scene.SetEnvParameterInt(0, "EnableInput", 0)
Scene.ControlStreamSound(0, 3, 0, "")
Scene.ControlStreamSound(0, 2, 0, "music\\menu.ogg")
Scene.ControlStreamSound(0, 1, 1, "")
Scene.ControlStreamSound(0, 4, 2, "")
menu.ModeMenu(0)
menu.Look(0, menu.MODE, 60)
Scene.SetEnvParameterInt(61, "EnableInput", 1)
