-- Level 3: a short look-ahead by material and mobility, exact over the last few cells.
local search = dofile("scripts/ai/search.lua")
function move(board, count, putables)
  return search.Play({ depth = 3, nodes = 4000, exact = 6, mobility = 8, noise = 8, scale = 6 })
end
