/*
 * Keeps lines of moves in a tree and looks up which moves follow a played sequence. Add walks or
 * extends one path per line. GetNext picks a rotation and mirror from the first move, follows the
 * transformed moves down the tree and transforms the children it finds back.
 */
#include "ai/CGame_TheoryTree.h"

#include "framework/base/Log.h"

CGame_TheoryTree::~CGame_TheoryTree() {
  std::vector<std::unique_ptr<CGame_TheoryNode>> pending;
  if (first_) pending.push_back(std::move(first_));
  while (!pending.empty()) {
    // Both links are moved out before node dies at the end of the pass, so its destructor finds
    // null pointers and does not recurse.
    std::unique_ptr<CGame_TheoryNode> node = std::move(pending.back());
    pending.pop_back();
    // Its sibling chain goes below its child subtree on the stack, so the subtree goes first.
    if (node->sibling) pending.push_back(std::move(node->sibling));
    if (node->child) pending.push_back(std::move(node->child));
    Log("destruct node\r\n", 1);
  }
}

void CGame_TheoryTree::Add(const std::vector<CGame_Pos>& line) {
  // Pointing at the owning link itself lets one assignment fill an empty root, the end of a
  // sibling list or a missing child.
  std::unique_ptr<CGame_TheoryNode>* level = &first_;
  for (const CGame_Pos& move : line) {
    std::unique_ptr<CGame_TheoryNode>* slot = level;
    while (*slot && !((*slot)->move == move)) slot = &(*slot)->sibling;
    if (!*slot) {
      *slot = std::make_unique<CGame_TheoryNode>();
      (*slot)->move = move;
    }
    level = &(*slot)->child;
  }
}

namespace {

// A first move other than these three is left untransformed.
void SymmetryOf(CGame_Pos first, int& rotation, int& mirror) {
  rotation = 0;
  mirror = 0;
  if (first == CGame_Pos{5, 6}) {
    rotation = 1;
    mirror = 1;
  } else if (first == CGame_Pos{4, 3}) {
    rotation = -1;
    mirror = 1;
  } else if (first == CGame_Pos{3, 4}) {
    rotation = 2;
  }
}

}  // namespace

int CGame_TheoryTree::GetNext(std::vector<CGame_Pos>& out, const std::vector<CGame_Pos>& moves) const {
  if (!first_ || moves.empty()) return 0;
  int rotation = 0;
  int mirror = 0;
  SymmetryOf(moves.front(), rotation, mirror);
  const CGame_TheoryNode* level = first_.get();
  for (const CGame_Pos& m : moves) {
    const CGame_Pos t = CGame_TransformPos(m, rotation, mirror, false);
    const CGame_TheoryNode* node = level;
    while (node != nullptr && !(node->move == t)) node = node->sibling.get();
    // A line that ends here has no child, so it counts as unknown and out stays untouched.
    if (node == nullptr || !node->child) return 0;
    level = node->child.get();
  }
  int n = 0;
  for (const CGame_TheoryNode* node = level; node != nullptr; node = node->sibling.get()) {
    // The same arguments serve both directions, so each pair from SymmetryOf has to undo itself.
    out.push_back(CGame_TransformPos(node->move, rotation, mirror, false));
    ++n;
  }
  return n;
}
