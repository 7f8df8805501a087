-- The name is complete: a soft white flash behind it, and two rings in the players' colours,
-- red then yellow, spreading out and fading.
local centre = Effect.CreateAnimator_Still(0, 1.9, 1, 0, 0, 0)

Effect.CreateElement_Circle(
  170, 255, 255, 255,   0, 255, 255, 255,   -- centre colour start, end
  0, 255, 255, 255,     0, 255, 255, 255,   -- edge: clear
  2.0, 15.0,                                -- radius start, end
  2, 1, 0,                                  -- ease, additive, face the camera
  0, 24, 1,                                 -- delay, duration, kill at the end
  centre, centre)

local function ring(r, g, b, delay)
  Effect.CreateElement_Ring(
    0, r, g, b,     0, r, g, b,             -- inner colour start, end: clear
    190, r, g, b,   0, r, g, b,             -- middle colour: strong, fading out
    0, r, g, b,     0, r, g, b,             -- outer colour: clear
    1,                                      -- colour ease
    3.0, 17.0, 2,                           -- radius start, end, ease
    0.4, 2.2, 1,                            -- width start, end, ease
    96, 3, 0.5,                             -- segments, both bands, half the width inside
    0, 0,                                   -- blend (ordinary), face the camera
    delay, 45, 1,                           -- delay, duration, kill at the end
    centre, centre)
end

ring(222, 27, 29, 0)
ring(250, 182, 10, 8)
