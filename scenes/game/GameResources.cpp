/*
 * Registers the game scene's effects, images, models and sounds under fixed names and removes them
 * again, with both directions driven by the same five constant tables. A new resource needs only a
 * new row, because the load loop, the remove loop and the accessor span of its kind all read the
 * one table. The names are the keys by which drawing code later asks the managers, as the bar does
 * for "blur_0" and "Game_Bar". The context and its managers are used without a null check, so they
 * must be set before either call.
 */
#include "scenes/game/GameResources.h"

#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "engine/sound/CSoundManager.h"
#include "framework/base/CUpdateContext.h"
#include "framework/clouds/CCloudScene.h"
#include "scenes/game/board/CGame_PatternedSphere.h"

namespace GameScene {

namespace {

// Lookups go by the first column, which need not match the file: "PlayerInfo_Plate" loads
// Game_PlayerInfo_Plate.obj.
constexpr NamedFile kEffects[] = {
    {"Gaussian", "materials\\Gaussian.obj"},
    {"MeshFont", "materials\\MeshFont.obj"},
    {"Game_Bar", "materials\\Game_Bar.obj"},
    {"Game_Bar_Caption", "materials\\Game_Bar_Caption.obj"},
    {"Game_Bar_Glare", "materials\\Game_Bar_Glare.obj"},
    {"GameMain_EmptySphere", "materials\\GameMain_EmptySphere.obj"},
    {"GameMain_EmptySphere_Glare", "materials\\GameMain_EmptySphere_Glare.obj"},
    {"GameMain_PatternedSphere", "materials\\GameMain_PatternedSphere.obj"},
    {"PlayerInfo_Plate", "materials\\Game_PlayerInfo_Plate.obj"},
    {"Menu_Shadow", "materials\\Menu_Shadow.obj"},
};

// The two images of a numbered pair have equal sizes, so keep them equal when changing one.
// "cube_back" takes its size from the bead class, so the image follows that class's constants.
constexpr NamedPlane kRenderTargets[] = {
    {"blur_0", 256, 256},   {"blur_1", 256, 256},   {"shadow_0", 512, 512}, {"shadow_1", 512, 512},
    {"glare_0", 256, 256},  {"glare_1", 256, 256},  {"cube_back", CGame_PatternedSphere::kBackWidth, CGame_PatternedSphere::kBackHeight},
};

constexpr NamedFile kTextures[] = {
    {"hibiscus_illust_border", "images\\hibiscus_illust_border.png"},
    {"sunflower_illust_border", "images\\sunflower_illust_border.png"},
    {"hibiscus_illust_border2", "images\\hibiscus_illust_border2.png"},
    {"sunflower_illust_border2", "images\\sunflower_illust_border2.png"},
};

constexpr NamedFile kModels[] = {
    {"bar_return", "models\\menu_button_return.x"},
    {"sphere", "models\\sphere.x"},
    {"patterned_sphere", "models\\sphere_uzu.x"},
    {"sphere_for_hittest", "models\\sphere_for_hittest.x"},
    {"box_for_hittest", "models\\box_for_hittest.x"},
    {"info_plate", "models\\game_info_plate.x"},
    {"pass", "models\\mes_pass.x"},
    {"game_start", "models\\mes_game_start.x"},
    {"player1_win", "models\\mes_player1_win.x"},
    {"player2_win", "models\\mes_player2_win.x"},
    {"you_win", "models\\mes_you_win.x"},
    {"com_win", "models\\mes_com_win.x"},
    {"you_lose", "models\\mes_you_lose.x"},
    {"draw", "models\\mes_draw.x"},
    {"mes_demo_play", "models\\mes_demo_play.x"},
};

// The key stays put when another file is chosen for it: "cursor8_edited" plays cancel4.wav, and
// callers notice nothing.
constexpr NamedFile kSounds[] = {
    {"appear1", "sounds\\appear1.wav"},
    {"decide2", "sounds\\decide2.wav"},
    {"decide4", "sounds\\decide4.wav"},
    {"decide6", "sounds\\decide6.wav"},
    {"decide15", "sounds\\decide15.wav"},
    {"cursor8", "sounds\\cursor8.wav"},
    {"cursor8_edited", "sounds\\cancel4.wav"},
    {"others_09_hakushu", "sounds\\others_09_hakushu_dynamic.wav"},
};

}  // namespace

// The spans view constant arrays of static lifetime, so a caller may keep one for as long as it
// likes.
std::span<const NamedFile> Effects() { return kEffects; }
std::span<const NamedPlane> RenderTargets() { return kRenderTargets; }
std::span<const NamedFile> Textures() { return kTextures; }
std::span<const NamedFile> Models() { return kModels; }
std::span<const NamedFile> Sounds() { return kSounds; }

// No create call's result is looked at, so one bad file does not stop the rows after it. Nothing
// here checks for names already registered, so a second load needs a ReleaseResources before it.
void LoadResources(const CUpdateContext* ctx) {
  // A file that cannot be opened is named on stderr by its loader, once.
  for (const NamedFile& e : kEffects) ctx->effectManager->CreateEffect(e.path, e.name, 1);
  for (const NamedPlane& p : kRenderTargets) ctx->imageManager->CreatePlane(p.width, p.height, p.name, false);
  // The create calls take the path before the name, the reverse of the field order in NamedFile.
  // Both are const char*, so swapping them would still compile.
  for (const NamedFile& t : kTextures) ctx->imageManager->CreateFromFile(t.path, t.name);
  for (const NamedFile& m : kModels) ctx->modelManager->CreateModel(m.path, m.name);
  for (const NamedFile& s : kSounds) ctx->soundManager->CreateSound(s.path, s.name);
}

void ReleaseResources(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>* cloudScene) {
  for (const NamedFile& e : kEffects) ctx->effectManager->RemoveEffect(e.name);
  // Render targets and textures live in the same image manager, so a name must be unique across
  // both tables.
  for (const NamedPlane& p : kRenderTargets) ctx->imageManager->RemoveImage(p.name);
  for (const NamedFile& t : kTextures) ctx->imageManager->RemoveImage(t.name);
  for (const NamedFile& m : kModels) ctx->modelManager->RemoveModel(m.name);
  for (const NamedFile& s : kSounds) ctx->soundManager->RemoveSound(s.name);
  // The first test covers a caller that passed no pointer, the second an owner that is already
  // empty, so the cloud part is skipped on a repeated call.
  if (cloudScene != nullptr && *cloudScene != nullptr) {
    (*cloudScene)->ReleaseResources(ctx);
    // The release above needs both the live object and the context, so the deletion has to come
    // after it.
    cloudScene->reset();
  }
}

}  // namespace GameScene
