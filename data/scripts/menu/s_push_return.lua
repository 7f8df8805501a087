-- Back from the mode menu to the title.
Scene.SetEnvParameterInt(0, "EnableInput", 0)
Scene.ControlSound(0, 1, "cursor8_edited", 0)
Scene.ControlStreamSound(0, 5, 1, "")
Scene.ChangeScene(10, 1, 2, 30, 3, 30)
Scene.SetEnvParameterInt(90, "EnableInput", 1)
