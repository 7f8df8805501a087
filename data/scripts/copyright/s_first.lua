-- The logo scene: the maker's logo appears over white, holds, and the title follows.
-- Frames count ticks from the scene's start.

-- Background music starts here and carries on into the title.
Scene.ControlStreamSound(0, 3, 0, "")                     -- clear the playlist
Scene.ControlStreamSound(0, 2, 0, "music\\title.ogg")     -- add the title theme
Scene.ControlStreamSound(0, 1, 1, "")                     -- play, looping the first file
Scene.ControlStreamSound(0, 4, 2, "")                     -- fade in over two seconds

Scene.ExecEffectScript(10, "scripts\\copyright\\e_logo.lua")
Scene.ExecEffectScript(24, "scripts\\copyright\\e_rings.lua")

-- White out (30 frames), then the title fades in from white (30 frames).
Scene.ChangeScene(150, 1, 4, 30, 5, 30)
