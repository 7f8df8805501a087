-- The choice of level comes in: a pale-blue ring opens behind it.
require("menu.ring")(150, 200, 255)
