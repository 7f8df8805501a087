-- Quit: back to the menu, the music fading with the picture.
Scene.ControlSound(0, 0, "cursor8_edited", 0)
Scene.ControlSound(0, 1, "cursor8_edited", 0)
Scene.SetEnvParameterInt(0, "EnableSystemInput", 0)
Scene.ControlStreamSound(0, 5, 1, "")
Scene.ChangeScene(0, 2, 2, 30, 3, 30)
