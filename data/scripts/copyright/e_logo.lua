-- The maker's logo turns into place and fades in; a warm glow settles behind it.
local centre = Effect.CreateAnimator_Still(0, 0, 0, 0, 0, 0)
local behind = Effect.CreateAnimator_Still(0, 0, 2, 0, 0, 0)

-- Animator B of a model gives its rotation angles: from a quarter turn about Y to facing front.
local turn = Effect.CreateAnimator_PointToPoint(0, -1.2, 0, 0, 0, 0, 2, 40, 0)

-- Glow: pale yellow centre fading to clear, growing from nothing to a wide halo, and staying.
Effect.CreateElement_Circle(
  0, 250, 182, 10,   90, 250, 182, 10,      -- centre colour start, end (a, r, g, b)
  0, 255, 255, 255,   0, 255, 255, 255,     -- edge colour start, end
  0.0, 11.0,                                -- radius start, end
  2, 0, 0,                                  -- ease, blend (ordinary), face the camera
  0, 50, 0,                                 -- delay, duration, stays at its end
  behind, behind)

-- The logo itself: scale 0.8 -> 1, alpha 0 -> 1, lasting.
Effect.CreateElement_Model("logo_halvane", 0.8, 1.0, 2, 0.0, 1.0, 1, 0, 0, 40, 0, 0, centre, turn)
