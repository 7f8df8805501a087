-- A push in the logo scene goes on to the title at once.
Scene.ChangeScene(0, 1, 4, 20, 5, 30)
