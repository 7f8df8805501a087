-- Pieces shared by the game's effect scripts: 3-D messages that swell into place, rings and
-- glows in a side's colour, and a burst of sparks. Effect scripts load it with
--   local E = require("game.effects")
-- Positions are world units on the scene's plane (z = 0 is the board; negative z is nearer the
-- camera, so messages float in front of the spheres).
local E = {}

E.red = {222, 27, 29}
E.yellow = {250, 182, 10}
E.white = {255, 255, 255}

-- The colour of a side by the name the scripts use.
function E.colour(side)
  if side == "red" then return E.red end
  if side == "yellow" then return E.yellow end
  return E.white
end

-- A message model at (x, y, z): it swings in and swells into place over 14 frames, then holds
-- for `hold` frames and fades over 16; with hold below 0 it stays until the scene ends.
function E.message(model, x, y, z, scale, hold, delay)
  delay = delay or 0
  local at = Effect.CreateAnimator_Still(x, y, z, 0, 0, 0)
  local swing = Effect.CreateAnimator_PointToPoint(0.5, -0.35, 0, 0, 0, 0, 2, 14, 0)
  local front = Effect.CreateAnimator_Still(0, 0, 0, 0, 0, 0)
  Effect.CreateElement_Model(model, scale * 1.8, scale, 2, 0.0, 1.0, 1, 0, delay, 14, 1, 0, at, swing)
  if hold < 0 then
    Effect.CreateElement_Model(model, scale, scale, 0, 1.0, 1.0, 0, 0, delay + 14, 1, 0, 0, at, front)
  else
    Effect.CreateElement_Model(model, scale, scale, 0, 1.0, 1.0, 0, 0, delay + 14, hold, 1, 0, at, front)
    Effect.CreateElement_Model(model, scale, scale * 1.3, 1, 1.0, 0.0, 1, 0, delay + 14 + hold, 16, 1, 0,
                               at, front)
  end
end

-- A glowing ring spreading from radius r0 to r1 around (x, y, z), additive, fading out.
function E.ring(c, x, y, z, r0, r1, width, delay, duration, strength)
  local at = Effect.CreateAnimator_Still(x, y, z, 0, 0, 0)
  local a = strength or 220
  Effect.CreateElement_Ring(
    0, c[1], c[2], c[3],   0, c[1], c[2], c[3],     -- inner edge: clear
    a, c[1], c[2], c[3],   0, c[1], c[2], c[3],     -- middle: bright, fading out
    0, c[1], c[2], c[3],   0, c[1], c[2], c[3],     -- outer edge: clear
    1,                                              -- colour ease
    r0, r1, 2,                                      -- radius start, end, ease
    width, width * 0.4, 1,                          -- width start, end, ease
    48, 3, 0.5,                                     -- segments, both bands, half inside
    1, 0,                                           -- additive, face the camera
    delay, duration, 1,
    at, at)
end

-- A soft disc of light at (x, y, z): bright centre, clear edge, growing from r0 to r1 while it
-- fades; blend 1 adds light, 2 darkens. A lasting glow (duration below 0) stays at its end.
function E.glow(c, x, y, z, r0, r1, alpha0, alpha1, delay, duration, blend)
  local at = Effect.CreateAnimator_Still(x, y, z, 0, 0, 0)
  local kill = 1
  if duration < 0 then duration = -duration; kill = 0 end
  Effect.CreateElement_Circle(
    alpha0, c[1], c[2], c[3],   alpha1, c[1], c[2], c[3],
    0, c[1], c[2], c[3],        0, c[1], c[2], c[3],
    r0, r1, 2, blend or 1, 0,
    delay, duration, kill,
    at, at)
end

-- Sparks thrown up from (x, y, z) that fall back and fade, each with its own spread.
function E.sparks(c, x, y, z, count, delay)
  local fly = Effect.CreateAnimator_Dynamics(x, y, z,  1.2, 0.3, 0,
                                             0, 0.16, 0,  0.22, 0.1, 0,
                                             0, -0.007, 0,  0, 0.002, 0)
  for i = 1, count do
    Effect.CreateElement_Circle(
      230, 255, 255, 255,   0, c[1], c[2], c[3],
      200, c[1], c[2], c[3],   0, c[1], c[2], c[3],
      0.16, 0.05, 1, 1, 0,
      delay + (i % 6) * 3, 55, 1,
      fly, fly)
  end
end

-- The result of a game: the message stays over the board, rings spread in the winner's
-- colour, and a winner's message also throws sparks.
function E.result(model, c, sparks)
  E.message(model, 0, 1.2, -5, 1.7, -1)
  E.glow(c, 0, 1.2, -4.5, 0.5, 9.0, 150, 0, 0, 30)
  E.ring(c, 0, 1.2, -4.5, 1.0, 11.0, 1.4, 0, 40)
  E.ring(E.white, 0, 1.2, -4.5, 0.5, 8.0, 0.8, 8, 40, 160)
  if sparks then
    E.sparks(c, 0, 1.2, -4.5, 24, 6)
    E.sparks(E.white, 0, 1.2, -4.5, 12, 20)
  end
end

return E
