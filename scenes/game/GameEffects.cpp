/*
 * Maps the moments of a game to effect scripts and the points where they run. Every play function
 * ends in Effect::ExecEffectScriptAt: a pass at a point worked out from the chip, the others at
 * the origin. Only the win needs a table lookup, and a null result from it ends the call before
 * anything runs.
 */
#include "scenes/game/GameEffects.h"

#include "framework/app/ViewConstants.h"
#include "framework/effect/EffectScript.h"

namespace GameScene {

namespace {

// The same factor as the panels' x in GameObjects.cpp, which keeps the pass effect in the panel's
// column; its y factor, 0.3127 against the panels' 0.5473, sets it lower.
constexpr double kPanelX = 1.1248387;  // in units of kViewHalfHeight
constexpr double kPassEffectY = 0.31267664;
constexpr int kChipRed = 2;
constexpr int kChipYellow = 1;

// [player code][0 red, 1 yellow]
constexpr const char* kWinScripts[4][2] = {
    {"scripts\\game\\e_win_you_red.lua", "scripts\\game\\e_win_you_yellow.lua"},
    {"scripts\\game\\e_win_com_red.lua", "scripts\\game\\e_win_com_yellow.lua"},
    {"scripts\\game\\e_win_player1_red.lua", "scripts\\game\\e_win_player1_yellow.lua"},
    {"scripts\\game\\e_win_player2_red.lua", "scripts\\game\\e_win_player2_yellow.lua"},
};

void RunAtCentre(const char* script, CUpdateContext* ctx) { Effect::ExecEffectScriptAt(script, {0, 0, 0}, ctx); }

}  // namespace

Effect::Vector3 PassEffectPosition(int chip) {
  const double x = (chip == kChipRed ? -kPanelX : kPanelX) * kViewHalfHeight;
  return {static_cast<float>(x), static_cast<float>(kPassEffectY * kViewHalfHeight), 0.0f};
}

const char* WinEffectScript(int playerCode, int chip) {
  if (playerCode < 0 || playerCode > 3) return nullptr;
  // Chip numbers are not column numbers: red is 2 but column 0. Code 1 with chip 1 gives
  // e_win_com_yellow.lua.
  if (chip == kChipRed) return kWinScripts[playerCode][0];
  if (chip == kChipYellow) return kWinScripts[playerCode][1];
  return nullptr;
}

void PlayStartEffect(CUpdateContext* ctx) { RunAtCentre("scripts\\game\\e_start.lua", ctx); }

void PlayPassEffect(CUpdateContext* ctx, int chip) {
  Effect::ExecEffectScriptAt("scripts\\game\\e_pass.lua", PassEffectPosition(chip), ctx);
}

void PlayWinEffect(CUpdateContext* ctx, int playerCode, int chip) {
  if (const char* script = WinEffectScript(playerCode, chip)) RunAtCentre(script, ctx);
}

void PlayLoseEffect(CUpdateContext* ctx) { RunAtCentre("scripts\\game\\e_lose_you.lua", ctx); }

void PlayDrawEffect(CUpdateContext* ctx) { RunAtCentre("scripts\\game\\e_draw.lua", ctx); }

}  // namespace GameScene
