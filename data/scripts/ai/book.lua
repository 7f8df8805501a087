-- Opening lines for the book, each from the usual first move f5 (column f = 6, row 5), columns
-- a..h = 1..8. The book turns them to whichever first move the game opened with.
return {
  "f5d6c3d3c4f4f6f3e6e7",
  "f5d6c3d3c4f4c5b3c2",
  "f5d6c3d3c4f4e6",
  "f5d6c5f4e3f6",
  "f5d6c5f4d3",
  "f5d6c4d3c3",
  "f5f6e6f4e3",
  "f5f6e6f4g5",
  "f5f4e3f6d3",
  "f5f4e3d6",
}
