-- The choice of flower comes in: a warm ring opens behind it.
require("menu.ring")(255, 210, 140)
