-- A push: a bright ring bursts from the centre of the screen and a white flash follows it.
local centre = Effect.CreateAnimator_Still(0, 0, -1, 0, 0, 0)

Effect.CreateElement_Ring(
  0, 255, 255, 255,     0, 255, 255, 255,   -- inner: clear
  230, 255, 255, 255,   0, 255, 255, 255,   -- middle: white, fading out
  0, 255, 255, 255,     0, 255, 255, 255,   -- outer: clear
  1,                                        -- colour ease
  1.0, 20.0, 2,                             -- radius start, end, ease
  0.5, 3.0, 1,                              -- width start, end, ease
  96, 3, 0.5,                               -- segments, both bands, half the width inside
  1, 0,                                     -- additive, face the camera
  0, 30, 1,                                 -- delay, duration, kill at the end
  centre, centre)

Effect.CreateElement_Circle(
  0, 255, 255, 255,     200, 255, 255, 255, -- centre colour: from clear to bright
  0, 255, 255, 255,     120, 255, 255, 255, -- edge colour
  30.0, 30.0,                               -- radius: the whole screen
  1, 1, 0,                                  -- ease, additive, face the camera
  6, 30, 1,                                 -- delay, duration, kill at the end
  centre, centre)
