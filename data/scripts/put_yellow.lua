-- A push in the menu: a small yellow ring where the cursor was, like a chip being put.
local centre = Effect.CreateAnimator_Still(0, 0, -1, 0, 0, 0)

Effect.CreateElement_Ring(
  0, 255, 230, 40,        0, 255, 230, 40,      -- inner: clear
  200, 255, 230, 40,      0, 255, 230, 40,      -- middle: bright, fading out
  0, 255, 230, 40,        0, 255, 230, 40,      -- outer: clear
  1,                                        -- colour ease
  0.3, 3.0, 2,                                -- radius start, end, ease
  0.4, 2.0, 1,                              -- width start, end, ease
  96, 3, 0.5,                               -- segments, both bands, half the width inside
  1, 0,                                     -- additive, face the camera
  0, 20, 1,                                 -- delay, duration, kill at the end
  centre, centre)
