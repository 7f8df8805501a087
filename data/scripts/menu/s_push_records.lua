-- The records board: games played, won and the winning rate.
local menu = require("menu.lib")
menu.GoTo(menu.RecordsMenu, menu.RECORDS)
