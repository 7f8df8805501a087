-- Shared by the menu's effect scripts: a wide ring of the colour (r, g, b) opens behind a submenu
-- as it comes in.
return function(r, g, b)
  local centre = Effect.CreateAnimator_Still(0, 0, -1, 0, 0, 0)
  Effect.CreateElement_Ring(
    0, r, g, b,       0, r, g, b,           -- inner: clear
    200, r, g, b,     0, r, g, b,           -- middle: bright, fading out
    0, r, g, b,       0, r, g, b,           -- outer: clear
    1,                                      -- colour ease
    2.0, 18.0, 2,                           -- radius start, end, ease
    0.4, 2.0, 1,                            -- width start, end, ease
    96, 3, 0.5,                             -- segments, both bands, half the width inside
    1, 0,                                   -- additive, face the camera
    0, 40, 1,                               -- delay, duration, kill at the end
    centre, centre)
end
