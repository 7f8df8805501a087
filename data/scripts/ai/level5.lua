-- Level 5: iterative deepening over a large node budget with the full evaluation, the opening
-- book and an exact solve of the last fourteen cells.
local search = dofile("scripts/ai/search.lua")
function move(board, count, putables)
  return search.Play({ depth = 30, nodes = 300000, hardNodes = 420000, exact = 14, book = true, full = true,
                       mobility = 10, fixed = 18, open = 2, scale = 8 })
end
