-- A push in the menu: a small yellow ring where the cursor was, like a chip being put.
require("menu.ring")(255, 230, 40, 0.3, 3.0, 20)
