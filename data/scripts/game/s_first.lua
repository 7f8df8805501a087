-- The game scene starts: its music fades in and a soft swell greets the board.
Scene.ControlStreamSound(0, 3, 0, "")                   -- clear the playlist
Scene.ControlStreamSound(0, 2, 0, "music\\game.ogg")    -- the game's theme
Scene.ControlStreamSound(0, 1, 1, "")                   -- play, looping it
Scene.ControlStreamSound(0, 4, 2, "")                   -- fade in over two seconds

Scene.ControlSound(20, 0, "appear1", 0)
Scene.ControlSound(20, 1, "appear1", 0)
