-- The maker's name settles in below the title and stays. Its mark bit keeps the blue glow off
-- the letters while the glow gathers around them.
local place = Effect.CreateAnimator_PointToPoint(0, -6.6, 0, 0, -7.2, 0, 2, 40, 0)
local still = Effect.CreateAnimator_Still(0, 0, 0, 0, 0, 0)
-- scale 1.1 -> 1, alpha 0 -> 1, ordinary blend, 40 frames, lasting, marked
Effect.CreateElement_Model("halvane", 1.1, 1.0, 2, 0.0, 1.0, 1, 0, 0, 40, 0, 1, place, still)
