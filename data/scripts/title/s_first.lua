-- The title: glass plates sweep in, the game's name dissolves in over them with a flash in the
-- players' colours, and the maker's name settles below. After half a minute without a push a
-- demonstration game starts. Frames count ticks from the scene's start (30 a second).

-- Back from a demonstration the game's music was playing: the title theme starts again. From
-- the logo it is already playing and carries on.
if Scene.GetEnvParameterInt("IsDemoMode") == 1 then
  Scene.ControlStreamSound(0, 3, 0, "")
  Scene.ControlStreamSound(0, 2, 0, "music\\title.ogg")
  Scene.ControlStreamSound(0, 1, 1, "")
  Scene.ControlStreamSound(0, 4, 2, "")
end
Scene.SetEnvParameterInt(0, "IsDemoMode", 0)

-- A band of plates behind the name, four rows of twelve, sweeping in from the left.
local columns, rows, pitch, depth = 12, 4, 2.25, 6
for row = 0, rows - 1 do
  for column = 0, columns - 1 do
    local x = (column - (columns - 1) / 2) * pitch
    local y = ((rows - 1) / 2 - row) * pitch + 1.6
    Scene.CreatePlate(column * 2 + row, x, y, depth, 1, 1, 1)
  end
end

-- The name dissolves in over two and a half seconds.
local logo = 30
Scene.CreateLogo(logo, 75, 0, 1.9, 0, 1, 1, 1)
Scene.ControlSound(logo, 1, "cursor8", 0)
Scene.ExecEffectScript(logo, "scripts\\title\\e_logo_sparkle.lua")
Scene.ExecEffectScript(logo + 72, "scripts\\title\\e_logo_flash.lua")
Scene.ControlSound(logo + 72, 1, "cursor8", 0)
Scene.ExecEffectScript(logo + 95, "scripts\\title\\e_maker.lua")

-- The demonstration: computer against computer. Pushes stop two seconds before it, so that a
-- push's change of scene is never overtaken by this one.
local demo = 900
Scene.SetEnvParameterInt(demo - 60, "EnableInput", 0)
Scene.SetEnvParameterInt(demo, "PlayerCodeRed", 1)
Scene.SetEnvParameterInt(demo, "PlayerCodeYellow", 1)
Scene.SetEnvParameterInt(demo, "AIModeRed", 1)
Scene.SetEnvParameterInt(demo, "AIModeYellow", 1)
Scene.SetEnvParameterInt(demo, "AILevelRed", 3)
Scene.SetEnvParameterInt(demo, "AILevelYellow", 4)
Scene.SetEnvParameterString(demo, "AIScriptRed", "scripts\\ai\\level3.lua")
Scene.SetEnvParameterString(demo, "AIScriptYellow", "scripts\\ai\\level4.lua")
Scene.SetEnvParameterString(demo, "PlayerNameRed", "COM")
Scene.SetEnvParameterString(demo, "PlayerNameYellow", "COM")
Scene.SetEnvParameterInt(demo, "IsDemoMode", 1)
Scene.ChangeScene(demo, 3, 2, 30, 3, 30)
