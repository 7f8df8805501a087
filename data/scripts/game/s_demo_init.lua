-- A demonstration game: two computers play while "DEMO PLAY" stays under the board.
Scene.ExecEffectScript(0, "scripts\\game\\e_demo_play.lua")
