-- The records board comes in: a white ring opens behind it.
require("menu.ring")(255, 255, 255)
