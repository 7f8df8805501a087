-- The search shared by the computer-player levels. A level script loads it with
--   local search = dofile("scripts/ai/search.lua")
-- and answers move() with search.Play(config). Everything runs on the search's own copy of the
-- position through the library AI; budgets are counted in nodes, so a level answers the same
-- move for the same position (apart from the opening book and the deliberate noise of the
-- lower levels). The search polls AI.IsBroken every few hundred nodes and then stops at once.

local M = {}

local PutAndFlip, Undo, Pass = AI.PutAndFlip, AI.Undo, AI.Pass
local GetPutablesCount, GetPutable = AI.GetPutablesCount, AI.GetPutable
local GetHistoryPos, GetTurnChip = AI.GetHistoryPos, AI.GetTurnChip
local CheckFixed, EvaluateByOpenLevel = AI.CheckFixed, AI.EvaluateByOpenLevel
local IsBroken = AI.IsBroken
local floor, random = math.floor, math.random

-- Cell values, row 1 first (the layout of AI.SetScoreTable: element x + 10*y).
local SCORE_ROWS = {
  { 100, -25,  12,   6,   6,  12, -25, 100 },
  { -25, -45,  -3,  -3,  -3,  -3, -45, -25 },
  {  12,  -3,   2,   1,   1,   2,  -3,  12 },
  {   6,  -3,   1,   0,   0,   1,  -3,   6 },
  {   6,  -3,   1,   0,   0,   1,  -3,   6 },
  {  12,  -3,   2,   1,   1,   2,  -3,  12 },
  { -25, -45,  -3,  -3,  -3,  -3, -45, -25 },
  { 100, -25,  12,   6,   6,  12, -25, 100 },
}

-- Opening lines from the usual first move (6, 5); the book turns them to the game's orientation.
local BOOK = dofile("scripts/ai/book.lua")

local W = {}          -- W[x + 10*y]: the score table as the library holds it
local ORDER = {}      -- static move-ordering weight of each cell
local ABORT = {}      -- the error object that ends a search early

local function LoadScoreTable()
  local values = {}
  for k = 1, 100 do values[k] = 0 end
  for y = 1, 8 do
    for x = 1, 8 do values[x + 10 * y + 1] = SCORE_ROWS[y][x] end
  end
  AI.SetScoreTable(unpack(values))
  for y = 0, 9 do
    for x = 0, 9 do
      local w = AI.EvaluateByScoreTable(x, y)
      W[x + 10 * y] = w
      ORDER[x + 10 * y] = w
    end
  end
end

local function LoadBook()
  local cols = { a = 1, b = 2, c = 3, d = 4, e = 5, f = 6, g = 7, h = 8 }
  for _, line in ipairs(BOOK) do
    local args = {}
    for c, r in string.gmatch(line, "(%a)(%d)") do
      args[#args + 1] = cols[c]
      args[#args + 1] = tonumber(r)
    end
    AI.AddTheory(#args / 2, unpack(args))
  end
end

-- The state of one search.
local S = {}

local function Poll()
  S.nodes = S.nodes + 1
  if S.nodes % 256 == 0 then
    if IsBroken() or S.nodes > S.hardNodes then error(ABORT, 0) end
  end
end

local function Sign(v) if v > 0 then return 1 elseif v < 0 then return -1 else return 0 end end

-- Score of a finished game for the side to move: far beyond any evaluation, then by discs.
local WIN = 100000
local function FinalScore(diff) return Sign(diff) * WIN + diff end

-- Material (score-table) change for the mover of turn t whose move changed f cells at (x, y).
local function MaterialGain(t, x, y, f)
  local gain = W[x + 10 * y]
  for i = 1, f - 1 do
    local fx, fy = GetHistoryPos(t, i)
    gain = gain + 2 * W[fx + 10 * fy]
  end
  return gain
end

-- The evaluation of the position for the side to move.
local function Evaluate(mat)
  local cfg = S.cfg
  local myMob = GetPutablesCount()
  Pass()
  local opMob = GetPutablesCount()
  Pass()
  local v = mat + cfg.mobility * (myMob - opMob)
  if cfg.full then
    local me = GetTurnChip()
    local op = 3 - me
    v = v + cfg.fixed * (CheckFixed(me) - CheckFixed(op))
          - cfg.open * (EvaluateByOpenLevel(me) - EvaluateByOpenLevel(op))
  end
  return v
end

-- Gathers the legal moves, best-looking first (the killer of this ply, then static weights),
-- into the move lists of this ply (reused from node to node).
local function OrderedMoves(n, ply)
  local lists = S.lists[ply]
  if lists == nil then
    lists = { {}, {}, {} }
    S.lists[ply] = lists
  end
  local xs, ys, ks = lists[1], lists[2], lists[3]
  local killer = S.killer[ply]
  for i = 1, n do
    local x, y = GetPutable(i - 1)
    local c = x + 10 * y
    local k = ORDER[c]
    if c == killer then k = k + 10000 end
    -- insertion sort by key, highest first
    local j = i
    while j > 1 and ks[j - 1] < k do
      xs[j], ys[j], ks[j] = xs[j - 1], ys[j - 1], ks[j - 1]
      j = j - 1
    end
    xs[j], ys[j], ks[j] = x, y, k
  end
  return xs, ys
end

-- Depth-limited alpha-beta (negamax). mat and diff are the side to move's material and disc
-- difference; t the history index the next move gets.
local function Negamax(depth, alpha, beta, mat, diff, t, ply, passed)
  Poll()
  if depth <= 0 then return Evaluate(mat) end
  local n = GetPutablesCount()
  if n == 0 then
    if passed then return FinalScore(diff) end
    Pass()
    local v = -Negamax(depth, -beta, -alpha, -mat, -diff, t, ply, true)
    Pass()
    return v
  end
  local xs, ys = OrderedMoves(n, ply)
  local best = -2 * WIN
  for i = 1, n do
    local x, y = xs[i], ys[i]
    local f = PutAndFlip(x, y)
    local m = mat + MaterialGain(t, x, y, f)
    local v = -Negamax(depth - 1, -beta, -alpha, -m, -(diff + 2 * f - 1), t + 1, ply + 1, false)
    Undo()
    if v > best then
      best = v
      if v > alpha then
        alpha = v
        if v >= beta then
          S.killer[ply] = x + 10 * y
          return v
        end
      end
    end
  end
  return best
end

-- Position keys of the exact solver: a sum of one fixed random number per (cell, chip), kept
-- exact in Lua's doubles (64 terms below 2^40 each), times two plus the side to move.
local Z = { {}, {} }
do
  local seed = 12345
  for c = 0, 99 do
    for chip = 1, 2 do
      seed = (seed * 1103515245 + 12345) % 2147483648
      local hi = seed
      seed = (seed * 1103515245 + 12345) % 2147483648
      Z[chip][c] = (hi % 512) * 2147483648 + seed  -- below 2^40
    end
  end
end

local function BoardKey()
  local h = 0
  for y = 1, 8 do
    for x = 1, 8 do
      local c = AI.GetChip(x, y)
      if c == 1 or c == 2 then h = h + Z[c][x + 10 * y] end
    end
  end
  return h
end

-- The key after chip's move of turn t at (x, y), which changed f cells.
local function KeyAfter(h, t, x, y, f, chip)
  local zm, zo = Z[chip], Z[3 - chip]
  h = h + zm[x + 10 * y]
  for i = 1, f - 1 do
    local fx, fy = GetHistoryPos(t, i)
    local c = fx + 10 * fy
    h = h + zm[c] - zo[c]
  end
  return h
end

local TT_MIN = 5  -- positions with fewer empty cells are not stored

-- Exact disc difference (side to move) with perfect play to the end. h is the board key, t the
-- history index the next move gets, chip the side to move.
local function Solve(alpha, beta, diff, empties, ply, passed, h, t, chip)
  Poll()
  local n = GetPutablesCount()
  if n == 0 then
    if passed then return diff end
    Pass()
    local v = -Solve(-beta, -alpha, -diff, empties, ply, true, h, t, 3 - chip)
    Pass()
    return v
  end
  if empties == 1 then
    local x, y = GetPutable(0)
    local f = PutAndFlip(x, y)
    Undo()
    return diff + 2 * f - 1
  end
  local key, ttBest
  if empties >= TT_MIN then
    key = h * 2 + chip - 1
    local lo, hi = S.ttLo[key], S.ttHi[key]
    if lo ~= nil then
      if lo >= beta then return lo end
      if hi <= alpha then return hi end
      if lo == hi then return lo end
      if lo > alpha then alpha = lo end
      if hi < beta then beta = hi end
    end
    ttBest = S.ttBest[key]
  end
  local xs, ys
  if empties >= 5 then
    -- The stored best move first, then fewest replies; corners break ties.
    local lists = S.lists[ply]
    if lists == nil then
      lists = { {}, {}, {} }
      S.lists[ply] = lists
    end
    local ks
    xs, ys, ks = lists[1], lists[2], lists[3]
    for i = 1, n do
      local x, y = GetPutable(i - 1)
      local k
      if x + 10 * y == ttBest then
        k = -1000
      else
        PutAndFlip(x, y)
        k = GetPutablesCount() * 16 - floor(ORDER[x + 10 * y] / 8)
        Undo()
      end
      local j = i
      while j > 1 and ks[j - 1] > k do
        xs[j], ys[j], ks[j] = xs[j - 1], ys[j - 1], ks[j - 1]
        j = j - 1
      end
      xs[j], ys[j], ks[j] = x, y, k
    end
  else
    xs, ys = OrderedMoves(n, ply)
  end
  local best, bestCell = -65, nil
  local a = alpha
  for i = 1, n do
    local x, y = xs[i], ys[i]
    local f = PutAndFlip(x, y)
    local h2 = h
    if empties - 1 >= TT_MIN then h2 = KeyAfter(h, t, x, y, f, chip) end
    local v
    local d = -(diff + 2 * f - 1)
    if i == 1 then
      v = -Solve(-beta, -a, d, empties - 1, ply + 1, false, h2, t + 1, 3 - chip)
    else
      -- null window first; search again when it fails high
      v = -Solve(-a - 1, -a, d, empties - 1, ply + 1, false, h2, t + 1, 3 - chip)
      if v > a and v < beta then v = -Solve(-beta, -v, d, empties - 1, ply + 1, false, h2, t + 1, 3 - chip) end
    end
    Undo()
    if v > best then
      best, bestCell = v, x + 10 * y
      if v > a then
        a = v
        if v >= beta then
          S.killer[ply] = bestCell
          break
        end
      end
    end
  end
  if key ~= nil then
    -- Fail-soft bounds of the window searched.
    if best <= alpha then
      S.ttHi[key] = best
      if S.ttLo[key] == nil then S.ttLo[key] = -65 end
    elseif best >= beta then
      S.ttLo[key] = best
      if S.ttHi[key] == nil then S.ttHi[key] = 65 end
    else
      S.ttLo[key], S.ttHi[key] = best, best
    end
    S.ttBest[key] = bestCell
  end
  return best
end

local function Clamp(v, lo, hi)
  if v < lo then return lo elseif v > hi then return hi else return v end
end

-- Hands the root values to the hint overlay, within -99..99.
local function Publish(xs, ys, vals, n, scale)
  AI.ClearEvaluates()
  for i = 1, n do
    local v = vals[i]
    if v >= WIN / 2 then v = 99 elseif v <= -WIN / 2 then v = -99 else v = floor(v / scale + 0.5) end
    AI.MarkEvaluate(Clamp(v, -99, 99), xs[i], ys[i])
  end
end

-- The position at the root: material, disc difference, empties and the history length.
local function RootState()
  local me = GetTurnChip()
  local mat, diff, empties = 0, 0, 0
  for y = 1, 8 do
    for x = 1, 8 do
      local c = AI.GetChip(x, y)
      if c == 0 then
        empties = empties + 1
      elseif c == me then
        mat, diff = mat + W[x + 10 * y], diff + 1
      else
        mat, diff = mat - W[x + 10 * y], diff - 1
      end
    end
  end
  -- The next move's history index: the turn count, checked against the history itself.
  local t = AI.GetTurnCount()
  local function HasTurn(i) return i >= 0 and pcall(AI.GetHistoryPosCount, i) end
  if t < 0 or (t > 0 and not HasTurn(t - 1)) or HasTurn(t) then
    t = 0
    while HasTurn(t) do t = t + 1 end
  end
  return mat, diff, empties, t
end

-- Root search: iterative deepening (or one exact solve) over the root moves. Every root move is
-- searched with the full window, so that each value is the move's own at the depth searched
-- (the hint overlay shows them all and marks the best); a window narrowed by the best so far
-- would give the others only a bound.
local function SearchRoot(cfg, n, mat, diff, empties, t)
  local xs, ys = {}, {}
  for i = 1, n do xs[i], ys[i] = GetPutable(i - 1) end
  local vals = {}
  for i = 1, n do vals[i] = ORDER[xs[i] + 10 * ys[i]] end
  local bestX, bestY = xs[1], ys[1]

  local function SortByValue()
    for i = 2, n do
      local x, y, v = xs[i], ys[i], vals[i]
      local j = i
      while j > 1 and vals[j - 1] < v do
        xs[j], ys[j], vals[j] = xs[j - 1], ys[j - 1], vals[j - 1]
        j = j - 1
      end
      xs[j], ys[j], vals[j] = x, y, v
    end
  end

  local exact = empties <= cfg.exact
  local maxDepth = exact and 1 or cfg.depth
  local rootKey = exact and BoardKey() or 0
  if exact and empties >= 10 then
    -- The solve goes fastest from the best move: guess the order with a short search.
    local ok, err = pcall(function()
      for i = 1, n do
        local f = PutAndFlip(xs[i], ys[i])
        local m = mat + MaterialGain(t, xs[i], ys[i], f)
        vals[i] = -Negamax(3, -2 * WIN, 2 * WIN, -m, -(diff + 2 * f - 1), t + 1, 1, false)
        Undo()
      end
    end)
    if not ok then
      if err ~= ABORT then error(err, 0) end
      return bestX, bestY
    end
  end
  for depth = 1, maxDepth do
    SortByValue()
    local newVals = {}
    local best, bi = -2 * WIN, 1
    local ok, err = pcall(function()
      for i = 1, n do
        local x, y = xs[i], ys[i]
        local f = PutAndFlip(x, y)
        local d = -(diff + 2 * f - 1)
        local v
        if exact then
          local child = GetTurnChip()  -- the move has handed the turn on
          local h2 = KeyAfter(rootKey, t, x, y, f, 3 - child)
          v = -Solve(-65, 65, d, empties - 1, 1, false, h2, t + 1, child)
        else
          local m = mat + MaterialGain(t, x, y, f)
          v = -Negamax(depth - 1, -2 * WIN, 2 * WIN, -m, d, t + 1, 1, false)
        end
        Undo()
        newVals[i] = v
        if v > best then best, bi = v, i end
      end
    end)
    if not ok then
      if err ~= ABORT then error(err, 0) end
      -- A partial iteration counts when its best (searched first) move was beaten.
      if depth > 1 and bi > 1 and newVals[bi] ~= nil and newVals[bi] > (newVals[1] or -2 * WIN) then
        bestX, bestY = xs[bi], ys[bi]
      end
      break
    end
    for i = 1, n do vals[i] = newVals[i] end
    bestX, bestY = xs[bi], ys[bi]
    if cfg.noise and cfg.noise > 0 and not exact then
      -- The lower levels: a little noise among nearly equal moves.
      local nb, nv = 1, -math.huge
      for i = 1, n do
        local v = vals[i] + random() * cfg.noise
        if v > nv then nb, nv = i, v end
      end
      bestX, bestY = xs[nb], ys[nb]
    end
    Publish(xs, ys, vals, n, exact and 1 or cfg.scale)
    -- No new iteration once the result is proven, the end is in reach, or the next iteration
    -- (several times the nodes of all before it) would overrun the budget.
    if vals[bi] >= WIN / 2 or vals[bi] <= -WIN / 2 or depth >= empties or IsBroken() then break end
    if S.nodes * (cfg.growth or 4) > cfg.nodes then break end
  end
  return bestX, bestY
end

-- Answers move() for a level described by cfg:
--   depth  deepest iteration; nodes  node budget: no iteration is started that would likely
--          overrun it, and twice it ends the search (hardNodes sets another hard limit);
--   exact  solve exactly from this many empty cells; book  use the opening book;
--   full   use stable chips and open levels besides material and mobility;
--   noise  random spread added to the root values (lower levels); random  pick at random.
function M.Play(cfg)
  local n = GetPutablesCount()
  if n == 0 then return 0, 0 end
  LoadScoreTable()
  if cfg.random then
    local xs, ys = {}, {}
    for i = 1, n do xs[i], ys[i] = GetPutable(i - 1) end
    local vals = {}
    for i = 1, n do vals[i] = 0 end
    Publish(xs, ys, vals, n, 1)
    local k = random(n)
    return xs[k], ys[k]
  end
  if n == 1 then
    local x, y = GetPutable(0)
    AI.ClearEvaluates()
    AI.MarkEvaluate(0, x, y)
    return x, y
  end
  if cfg.book then
    LoadBook()
    local cands = {}
    for i = 1, n do
      local x, y = GetPutable(i - 1)
      if AI.IsTheory(x, y) then cands[#cands + 1] = { x, y } end
    end
    if #cands > 0 then
      local pick = cands[random(#cands)]
      AI.ClearEvaluates()
      for _, c in ipairs(cands) do AI.MarkEvaluate(0, c[1], c[2]) end
      return pick[1], pick[2]
    end
  end
  S = { cfg = cfg, nodes = 0, hardNodes = cfg.hardNodes or cfg.nodes * 2, killer = {}, lists = {}, ttLo = {}, ttHi = {}, ttBest = {} }
  local mat, diff, empties, t = RootState()
  -- An exact solve always finishes; only a cancel stops it.
  if empties <= cfg.exact then S.hardNodes = math.huge end
  return SearchRoot(cfg, n, mat, diff, empties, t)
end

return M
