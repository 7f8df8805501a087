#pragma once
// The opening book: a tree of opening lines, matched up to the board's symmetries. Level k of
// the tree holds the k-th moves of the lines; the nodes of one level form a sibling list in
// insertion order.
#include <memory>
#include <vector>

#include "rules/CGame_Types.h"

struct CGame_TheoryNode {
  std::unique_ptr<CGame_TheoryNode> child;
  std::unique_ptr<CGame_TheoryNode> sibling;
  CGame_Pos move;
};

class CGame_TheoryTree {
public:
  CGame_TheoryTree() = default;
  // Destroys the nodes without recursion, so a long line or sibling list cannot exhaust the stack.
  ~CGame_TheoryTree();
  CGame_TheoryTree(const CGame_TheoryTree&) = delete;
  CGame_TheoryTree& operator=(const CGame_TheoryTree&) = delete;

  // Inserts a line of moves (stored as given); lines that share a beginning share nodes.
  void Add(const std::vector<CGame_Pos>& line);
  // Appends the book continuations of moves (at least one) to out, in the real board's
  // orientation; returns how many.
  int GetNext(std::vector<CGame_Pos>& out, const std::vector<CGame_Pos>& moves) const;

  bool IsEmpty() const { return first_ == nullptr; }

private:
  std::unique_ptr<CGame_TheoryNode> first_;
};
