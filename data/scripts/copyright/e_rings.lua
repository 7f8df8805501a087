-- Two soft rings in the players' colours, red then yellow, spread out from the logo and fade.
local centre = Effect.CreateAnimator_Still(0, 0, 1, 0, 0, 0)

local function ring(r, g, b, delay)
  Effect.CreateElement_Ring(
    0, r, g, b,     0, r, g, b,             -- inner colour start, end: clear
    200, r, g, b,   0, r, g, b,             -- middle colour: strong, fading out
    0, r, g, b,     0, r, g, b,             -- outer colour: clear
    1,                                      -- colour ease
    2.0, 14.0, 2,                           -- radius start, end, ease
    0.3, 2.4, 1,                            -- width start, end, ease
    96, 3, 0.5,                             -- segments, both bands, half the width inside
    0, 0,                                   -- blend (ordinary), face the camera
    delay, 55, 1,                           -- delay, duration, kill at the end
    centre, centre)
end

ring(222, 27, 29, 0)
ring(250, 182, 10, 12)
