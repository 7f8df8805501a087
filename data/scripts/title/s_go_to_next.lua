-- A push on the title: a flash where the name stands, then the menu fades in from black.
Scene.SetEnvParameterInt(0, "EnableInput", 0)
Scene.ControlSound(0, 1, "cursor8", 0)
Scene.ExecEffectScript_CursorPos(0, "scripts\\title\\e_push.lua")
Scene.ChangeScene(8, 2, 2, 30, 3, 30)
-- Should the change not happen, the title takes pushes again.
Scene.SetEnvParameterInt(60, "EnableInput", 1)
