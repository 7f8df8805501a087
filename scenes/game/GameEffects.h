#pragma once
// The effect scripts of the game's events, each run at its place on screen: the start, a pass
// (under the panel of the colour that passes), a win, a loss and a draw. Chips are numbered as
// in the rules (2 red, 1 yellow); player codes as in the environment record (0 you, 1 computer,
// 2 player 1, 3 player 2).
#include "framework/effect/EffectTypes.h"

class CUpdateContext;

namespace GameScene {

// Where the pass effect of a chip plays: under the red panel on the left for 2, under the
// yellow panel on the right for any other chip.
Effect::Vector3 PassEffectPosition(int chip);
// The win script of a player code and winning chip; null for any other code or chip.
const char* WinEffectScript(int playerCode, int chip);

void PlayStartEffect(CUpdateContext* ctx);
void PlayPassEffect(CUpdateContext* ctx, int chip);
void PlayWinEffect(CUpdateContext* ctx, int playerCode, int chip);  // runs nothing without a script
void PlayLoseEffect(CUpdateContext* ctx);
void PlayDrawEffect(CUpdateContext* ctx);

}  // namespace GameScene
