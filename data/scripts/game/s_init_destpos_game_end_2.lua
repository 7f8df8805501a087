-- The game is over and three bars stand under the board: Quit, one more game and a level bar
-- (previous or next level). The cursor points move between them in a row that wraps.
if Scene.GetEnvParameterInt("IsDemoMode") ~= 0 then
  Scene.ControlStreamSound(60, 5, 1, "")
  Scene.ChangeScene(90, 1, 4, 30, 5, 30)
  return
end

local W = Scene.GetEnvParameterInt("ResolutionWidth")
local V = Scene.GetEnvParameterInt("ResolutionHeight")
local aspect = Scene.GetEnvParameterFloat("AspectRatio")

local function bar(k)
  return W * 0.5 * (1 + 0.94 * k / aspect), V * 0.5 * (1 + 0.8683333)
end

local qx, qy = bar(-1)
local ox, oy = bar(0)
local lx, ly = bar(1)
Scene.ClearCursorDestPoints(0)
Scene.AddCursorDestPoint(0, qx, qy, qx, qy, qx, qy, lx, ly, ox, oy)
Scene.AddCursorDestPoint(0, ox, oy, ox, oy, ox, oy, qx, qy, lx, ly)
Scene.AddCursorDestPoint(0, lx, ly, lx, ly, lx, ly, ox, oy, qx, qy)
