-- Level 1: any legal move, at random.
local search = dofile("scripts/ai/search.lua")
function move(board, count, putables)
  return search.Play({ random = true })
end
