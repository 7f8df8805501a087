-- Sparks rise over the name while it dissolves in: small warm-white glints, scattered along it,
-- each drifting up and fading.
for i = 0, 27 do
  local place = Effect.CreateAnimator_Dynamics(
    0, 1.6, -0.5,   7.5, 2.2, 0,        -- position and its spread
    0, 0.035, 0,    0.01, 0.02, 0,      -- velocity and its spread
    0, 0, 0,        0, 0, 0)            -- no acceleration
  Effect.CreateElement_Circle(
    230, 255, 250, 225,   0, 255, 240, 200,   -- centre colour start, end (a, r, g, b)
    0, 255, 255, 255,     0, 255, 255, 255,   -- edge colour start, end: clear
    0.25, 0.9,                                -- radius start, end
    2, 1, 0,                                  -- ease, additive, face the camera
    i * 2, 28, 1,                             -- delay, duration, kill at the end
    place, place)
end
