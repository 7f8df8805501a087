-- The hibiscus: you play red, which moves first; the computer plays yellow.
local menu = require("menu.lib")
menu.StartGame("you", "com")
