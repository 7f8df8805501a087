-- Level 2: looks one move ahead, by cell values and mobility, with plenty of noise.
local search = dofile("scripts/ai/search.lua")
function move(board, count, putables)
  return search.Play({ depth = 1, nodes = 1000, exact = 0, mobility = 4, noise = 60, scale = 4 })
end
