-- The mode menu comes in: a wide pale-blue ring opens behind it.
require("menu.ring")(150, 200, 255)
