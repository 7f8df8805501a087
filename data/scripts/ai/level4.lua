-- Level 4: deeper look-ahead with the full evaluation and the opening book.
local search = dofile("scripts/ai/search.lua")
function move(board, count, putables)
  return search.Play({ depth = 4, nodes = 6000, exact = 10, book = true, full = true,
                       mobility = 10, fixed = 18, open = 2, scale = 8 })
end
