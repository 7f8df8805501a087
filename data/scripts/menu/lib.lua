-- What the menu's scripts share: where each submenu stands, how a bar, a picture bar and the
-- records plate are made, and the cursor points that let keys and pads reach every bar.
-- Submenus stand side by side on the plane z = 0; the camera looks at the one in use.
local M = {}

-- The height that half the screen shows at z = 0, and the bars' model scale.
M.H = 8.86779
M.SCALE = 8.86779 / 400 * 1.33

-- The centre of each submenu on the x axis.
M.MODE, M.RECORDS, M.LEVEL, M.FLOWER = 0, -30, 30, 60

M.WHITE = {1, 1, 1, 1}
local CENTRE_MIDDLE = 0x24

-- A bar with one caption centred on its face; push is its push script ("" for none).
function M.Bar(frame, model, x, y, text, push, height)
  local s = M.SCALE
  local c = M.WHITE
  Scene.CreateBar(frame, s, s, s, 0, 0, 0, x, y, 0, 0, 0, 0, model, 1, push,
    0, 0, -0.33, text, c[1], c[2], c[3], c[4], CENTRE_MIDDLE, height or 0.62,
    0, 0, 0, "", 1, 1, 1, 1, 0, 0,
    "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
end

-- A submenu's heading: a 3-D text model drawn as a bar with no push script.
function M.Heading(frame, model, x, y)
  local s = 1.5
  Scene.CreateBar(frame, s, s, s, 0, 0, 0, x, y, 0, 0, 0, 0, model, 0, "",
    0, 0, 0, "", 1, 1, 1, 1, 0, 0, 0, 0, 0, "", 1, 1, 1, 1, 0, 0,
    "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)
end

-- A square bar carrying a picture (the whole image of size w x h pixels) and a caption below it.
function M.PictureBar(frame, x, y, text, push, picture, w, h)
  local s = M.SCALE
  local half = 2.1
  Scene.CreateBar(frame, s, s, s, 0, 0, 0, x, y, 0, 0, 0, 0, "bar_flower", 1 + 4, push,
    0, -2.05, -0.33, text, 1, 1, 1, 1, CENTRE_MIDDLE, 0.5,
    0, 0, 0, "", 1, 1, 1, 1, 0, 0,
    picture, 0, 0.3, -0.3, half, -half, -half, half, 0, h, 0, w)
end

function M.Plate(frame, x, y, play, win)
  local s = M.SCALE
  Scene.CreatePlate(frame, s, s, s, 0, 0, 0, x, y, 0, 0, 0, 0, "menu_plate", 0.55, 0.7, 0.95, 0.85, play, win)
end

-- Bars 0 to count - 1 shown at the frame.
function M.Show(frame, count)
  for i = 0, count - 1 do Scene.SetVisible_Bar(frame, i, 1) end
end

-- Away with the current submenu: bars, plates and their cursor points.
function M.Clear(frame)
  Scene.KillEffect(frame, 106)
  Scene.KillEffect(frame, 107)
  Scene.ClearCursorDestPoints(frame)
end

-- The camera over the submenu at x, over the frames.
function M.Look(frame, x, frames)
  Scene.SetCamera(frame, x, 0, 0, 0, 0, 0, 3, frames or 40)
end

-- A point of the submenu (local x, y in world units) in client pixels, with the camera over it.
function M.Pixel(x, y)
  local w = Scene.GetEnvParameterInt("ResolutionWidth")
  local h = Scene.GetEnvParameterInt("ResolutionHeight")
  local aspect = Scene.GetEnvParameterFloat("AspectRatio")
  if aspect <= 0 then aspect = w / h end
  return w / 2 * (1 + x / (M.H * aspect)), h / 2 * (1 - y / M.H)
end

-- Cursor points for a column (or row) of places {x, y} in local world units: each leads to its
-- neighbours; the ends wrap around. horizontal: the neighbours are left and right.
function M.Points(frame, places, horizontal)
  local n = #places
  for i = 1, n do
    local px, py = M.Pixel(places[i][1], places[i][2])
    local ax, ay = M.Pixel(places[(i - 2) % n + 1][1], places[(i - 2) % n + 1][2])
    local bx, by = M.Pixel(places[i % n + 1][1], places[i % n + 1][2])
    if horizontal then
      Scene.AddCursorDestPoint(frame, px, py, bx, by, bx, by, ax, ay, bx, by)
    else
      Scene.AddCursorDestPoint(frame, px, py, ax, ay, bx, by, px, py, px, py)
    end
  end
end

-- The three flows into a submenu.
function M.ModeMenu(frame)
  local x = M.MODE
  M.Heading(frame, "mes_submenu_mode_select", x, 5.6)
  M.Bar(frame, "bar_mode", x, 2.6, "1 Player", "scripts\\menu\\s_push_1player.lua", 0.75)
  M.Bar(frame, "bar_mode", x, 0.3, "2 Players", "scripts\\menu\\s_push_2players.lua", 0.75)
  M.Bar(frame, "bar_mode", x, -2.0, "Records", "scripts\\menu\\s_push_records.lua", 0.75)
  M.Bar(frame, "bar_return", x, -4.6, "Return", "scripts\\menu\\s_push_return.lua")
  M.Show(frame + 1, 5)
  M.Points(frame + 1, {{0, 2.6}, {0, 0.3}, {0, -2.0}, {0, -4.6}})
  Scene.ExecEffectScript(frame + 1, "scripts\\menu\\e_select_mode.lua")
end

function M.LevelMenu(frame)
  local x = M.LEVEL
  M.Heading(frame, "mes_submenu_difficulty_select", x, 6.0)
  local places = {}
  for level = 1, 5 do
    local y = 4.0 - (level - 1) * 1.75
    M.Bar(frame, "bar_difficulty", x, y, "Level " .. level, "scripts\\menu\\s_push_com" .. level .. ".lua")
    places[#places + 1] = {0, y}
  end
  M.Bar(frame, "bar_return", x, -5.4, "Return", "scripts\\menu\\s_push_return2.lua")
  places[#places + 1] = {0, -5.4}
  M.Show(frame + 1, 7)
  M.Points(frame + 1, places)
  Scene.ExecEffectScript(frame + 1, "scripts\\menu\\e_select_difficulty.lua")
end

function M.FlowerMenu(frame)
  local x = M.FLOWER
  M.Heading(frame, "mes_submenu_color_select", x, 5.6)
  M.PictureBar(frame, x - 3.2, 0.6, "Hibiscus (red)", "scripts\\menu\\s_push_flower1.lua",
    "hibiscus_illust_border", 256, 256)
  M.PictureBar(frame, x + 3.2, 0.6, "Sunflower (yellow)", "scripts\\menu\\s_push_flower2.lua",
    "sunflower_illust_border", 256, 256)
  M.Bar(frame, "bar_return", x, -4.6, "Return", "scripts\\menu\\s_push_return3.lua")
  M.Show(frame + 1, 4)
  M.Points(frame + 1, {{-3.2, 0.6}, {3.2, 0.6}, {0, -4.6}})
  Scene.ExecEffectScript(frame + 1, "scripts\\menu\\e_select_flower.lua")
end

function M.RecordsMenu(frame)
  local x = M.RECORDS
  local play = Scene.GetEnvParameterInt("NormalGame_PlayCount")
  local win = Scene.GetEnvParameterInt("NormalGame_WinCount")
  M.Heading(frame, "mes_submenu_records", x, 5.6)
  M.Plate(frame, x, 0.7, play, win)
  M.Bar(frame, "bar_return", x, -4.6, "Return", "scripts\\menu\\s_push_return4.lua")
  M.Show(frame + 1, 2)
  Scene.SetVisible_Plate(frame + 1, 0, 1)
  M.Points(frame + 1, {{0, -4.6}})
  Scene.ExecEffectScript(frame + 1, "scripts\\menu\\e_records.lua")
end

-- A push: the sound, input off while the camera moves, the old submenu away, the new one in.
function M.GoTo(build, x, sound)
  Scene.SetEnvParameterInt(0, "EnableInput", 0)
  Scene.ControlSound(0, 1, sound or "cursor8", 0)
  Scene.ExecEffectScript_CursorPos(0, "scripts\\put_yellow.lua")
  M.Clear(0)
  build(1)
  M.Look(1, x, 40)
  Scene.SetEnvParameterInt(42, "EnableInput", 1)
end

-- The player's choices for a game, then the game scene. red, yellow: "you", "com", "p1", "p2".
local CODES = {you = 0, com = 1, p1 = 2, p2 = 3}
function M.StartGame(red, yellow)
  local level = Scene.GetEnvParameterInt("AILevelRed")
  if level < 1 or level > 5 then level = 1 end
  local function names(who)
    if who == "you" then return "You" end
    if who == "com" then return "COM Lv." .. level end
    if who == "p1" then return "Player 1" end
    return "Player 2"
  end
  local function script(who)
    if who == "com" then return "scripts\\ai\\level" .. level .. ".lua" end
    return ""
  end
  Scene.SetEnvParameterInt(0, "EnableInput", 0)
  Scene.SetEnvParameterInt(0, "IsDemoMode", 0)
  Scene.SetEnvParameterInt(0, "PlayerCodeRed", CODES[red])
  Scene.SetEnvParameterInt(0, "PlayerCodeYellow", CODES[yellow])
  Scene.SetEnvParameterInt(0, "AIModeRed", red == "com" and 1 or 0)
  Scene.SetEnvParameterInt(0, "AIModeYellow", yellow == "com" and 1 or 0)
  Scene.SetEnvParameterInt(0, "UseAIRed", red == "com" and 1 or 0)
  Scene.SetEnvParameterInt(0, "UseAIYellow", yellow == "com" and 1 or 0)
  Scene.SetEnvParameterInt(0, "AILevelRed", level)
  Scene.SetEnvParameterInt(0, "AILevelYellow", level)
  Scene.SetEnvParameterString(0, "AIScriptRed", script(red))
  Scene.SetEnvParameterString(0, "AIScriptYellow", script(yellow))
  Scene.SetEnvParameterString(0, "PlayerNameRed", names(red))
  Scene.SetEnvParameterString(0, "PlayerNameYellow", names(yellow))
  Scene.ControlSound(0, 1, "cursor8", 0)
  Scene.ControlStreamSound(0, 5, 1, "")
  Scene.ChangeScene(10, 3, 2, 45, 3, 30)
  -- Should the change not happen, the menu takes pushes again.
  Scene.SetEnvParameterInt(90, "EnableInput", 1)
end

return M
