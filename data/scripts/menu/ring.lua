-- The rings of the menu's effect scripts: one ring of colour (r, g, b) at the script's place that
-- opens from radius r0 to r1 and fades out over the frames.
return function(r, g, b, r0, r1, frames)
  local centre = Effect.CreateAnimator_Still(0, 0, -1, 0, 0, 0)
  Effect.CreateElement_Ring(
    0, r, g, b,       0, r, g, b,           -- inner: clear
    200, r, g, b,     0, r, g, b,           -- middle: bright, fading out
    0, r, g, b,       0, r, g, b,           -- outer: clear
    1,                                      -- colour ease
    r0, r1, 2,                              -- radius start, end, ease
    0.4, 2.0, 1,                            -- width start, end, ease
    96, 3, 0.5,                             -- segments, both bands, half the width inside
    1, 0,                                   -- additive, face the camera
    0, frames, 1,                           -- delay, duration, kill at the end
    centre, centre)
end
