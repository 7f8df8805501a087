-- "DEMO PLAY" fades in under the board and stays, breathing softly.
local place = Effect.CreateAnimator_Still(0, -7.6, -2, 0, 0, 0)
local upright = Effect.CreateAnimator_Still(0, 0, 0, 0, 0, 0)
Effect.CreateElement_Model("mes_demo_play", 0.9, 0.9, 0, 0.0, 0.85, 2, 0, 0, 40, 0, 0, place, upright)
