-- The game is over and two bars stand under the board: Quit on the left, one more game in the
-- middle. The cursor points leave the board and move between the bars; the cursor goes to the
-- one-more bar. In a demonstration nobody is there to choose: the title comes back.
if Scene.GetEnvParameterInt("IsDemoMode") ~= 0 then
  Scene.ControlStreamSound(60, 5, 1, "")
  Scene.ChangeScene(90, 1, 4, 30, 5, 30)
  return
end

local H = 8.86778673550381
local W = Scene.GetEnvParameterInt("ResolutionWidth")
local V = Scene.GetEnvParameterInt("ResolutionHeight")
local aspect = Scene.GetEnvParameterFloat("AspectRatio")

local function bar(k)
  return W * 0.5 * (1 + 0.94 * k / aspect), V * 0.5 * (1 + 0.8683333)
end

local qx, qy = bar(-1)
local ox, oy = bar(0)
Scene.ClearCursorDestPoints(0)
Scene.AddCursorDestPoint(0, qx, qy, qx, qy, qx, qy, ox, oy, ox, oy)
Scene.AddCursorDestPoint(0, ox, oy, ox, oy, ox, oy, qx, qy, qx, qy)
