-- A push during the demonstration (or its end) goes back to the title, through white.
Scene.ControlStreamSound(0, 5, 1, "")
Scene.ChangeScene(0, 1, 4, 30, 5, 30)
