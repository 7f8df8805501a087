-- Shared by the game's result-bar scripts: another game with the same players and colours, the
-- computer's level changed by `step` (0 keeps it), after a tick and a fade.
return function(step)
  local function change(colour)
    local level = Scene.GetEnvParameterInt("AILevel" .. colour) + step
    if level < 1 then level = 1 end
    if level > 5 then level = 5 end
    Scene.SetEnvParameterInt(0, "AILevel" .. colour, level)
    Scene.SetEnvParameterString(0, "AIScript" .. colour, "scripts\\ai\\level" .. level .. ".lua")
  end

  -- The computer is the colour whose player code is 1.
  if step ~= 0 then
    if Scene.GetEnvParameterInt("PlayerCodeRed") == 1 then change("Red") end
    if Scene.GetEnvParameterInt("PlayerCodeYellow") == 1 then change("Yellow") end
  end

  Scene.ControlSound(0, 0, "cursor8", 0)
  Scene.ControlSound(0, 1, "cursor8", 0)
  Scene.SetEnvParameterInt(0, "EnableSystemInput", 0)
  Scene.ControlStreamSound(0, 5, 1, "")
  Scene.ChangeScene(0, 3, 2, 30, 3, 30)
end
