-- One more game with the same players, colours and levels.
Scene.ControlSound(0, 0, "cursor8", 0)
Scene.ControlSound(0, 1, "cursor8", 0)
Scene.SetEnvParameterInt(0, "EnableSystemInput", 0)
Scene.ControlStreamSound(0, 5, 1, "")
Scene.ChangeScene(0, 3, 2, 30, 3, 30)
