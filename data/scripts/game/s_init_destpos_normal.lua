-- Cursor points for play: every cell of the board, with its neighbours (wrapping round the
-- edges), and the Quit bar below the board. Points are client pixels: the scene's camera shows
-- H world units above and below the centre of the plane z = 0, and H times the aspect ratio to
-- either side.
local H = 8.86778673550381
local W = Scene.GetEnvParameterInt("ResolutionWidth")
local V = Scene.GetEnvParameterInt("ResolutionHeight")
local aspect = Scene.GetEnvParameterFloat("AspectRatio")

local function pixel(x, y)
  return W * 0.5 * (1 + x / (H * aspect)), V * 0.5 * (1 - y / H)
end

-- Centre of cell (column c, row r), both 0..7, row 0 at the top.
local function cell(c, r)
  return pixel((c - 3.5) * 0.15996 * H, -0.033333335 * H + (3.5 - r) * 0.16 * H)
end

local quitX, quitY = pixel(-0.94 * H, -0.8683333 * H)

Scene.ClearCursorDestPoints(0)
for r = 0, 7 do
  for c = 0, 7 do
    local x, y = cell(c, r)
    local ux, uy = cell(c, (r + 7) % 8)
    local dx, dy = cell(c, (r + 1) % 8)
    local lx, ly = cell((c + 7) % 8, r)
    local rx, ry = cell((c + 1) % 8, r)
    if r == 7 and c == 0 then dx, dy = quitX, quitY end
    Scene.AddCursorDestPoint(0, x, y, ux, uy, dx, dy, lx, ly, rx, ry)
  end
end

-- The Quit bar: up to the bottom-left cell, down to the top-left one.
local bx, by = cell(0, 7)
local tx, ty = cell(0, 0)
Scene.AddCursorDestPoint(0, quitX, quitY, bx, by, tx, ty, quitX, quitY, bx, by)
