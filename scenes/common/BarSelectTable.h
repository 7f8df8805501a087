#pragma once
// The next state of a bar (game bars and menu bars alike) by its state and whether the cursor
// is over it now. States: 0 selected, 1 unselected, 2 deselecting, 3 selecting. A bar starts
// unselected, becomes selecting when the cursor enters and deselecting when it leaves; nothing
// leads to state 0.
inline constexpr int kBarSelectTable[4][2] = {
    // not selected, selected
    {2, 0},  // 0 selected
    {1, 3},  // 1 unselected
    {2, 3},  // 2 deselecting
    {2, 3},  // 3 selecting
};
