/*
 * Draws the menu's plate and the records board on it. The plate's model goes through an effect
 * that receives the scaled world-view matrix, while the board's texts are laid out by one shared
 * routine that hands each text with its matrix to a callback. Drawing and area collection both go
 * through that routine, so the boxes follow the layout of the text.
 */
#include "scenes/menu/CMenu_Plate.h"

#include <cstdio>

#include "engine/graphics/CImage.h"
#include "engine/graphics/CModel.h"
#include "framework/app/ViewConstants.h"
#include "framework/base/CDrawContext.h"
#include "framework/util/CMeshFont.h"
#include "framework/util/ResourceLookup.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Effect.h"
#include "scenes/common/LayerArea.h"
#include "scenes/common/ModelDraw.h"
#include "scenes/menu/CMenu_Bar.h"
#include "scenes/menu/MenuNames.h"

namespace Menu {

RecordsTexts FormatRecords(int playCount, int winCount) {
  char buffer[64];
  RecordsTexts out;
  std::snprintf(buffer, sizeof buffer, "%4d", playCount);
  out.playCount = buffer;
  std::snprintf(buffer, sizeof buffer, "%4d", winCount);
  out.winCount = buffer;
  // Converting to double first avoids an integer division: 3 wins in 8 plays give 37.5 and the
  // text "37.5%". With no plays the text is "0.0%".
  const float rate = playCount > 0 ? static_cast<float>(static_cast<double>(winCount) / playCount * 100.0) : 0.0f;
  std::snprintf(buffer, sizeof buffer, "%03.01f%%", static_cast<double>(rate));
  out.rate = buffer;
  return out;
}

}  // namespace Menu

CMenu_Plate::CMenu_Plate(const CMenu_PlateCreateInfo& info)
    : ITask(info),
      visible_(info.visible),
      scale_(info.scale),
      placement_(info.placement),
      model_(info.model),
      colour_(info.colour),
      playCount_(info.playCount),
      winCount_(info.winCount) {}

void CMenu_Plate::Draw(void* ctxPtr) {
  const auto* ctx = static_cast<const CDrawContext*>(ctxPtr);
  if (!visible_ || ctx == nullptr || ctx->device == nullptr) return;
  Vantor::CModel* model = FindModelOrReport(ctx->modelManager, model_);
  Vantor::CImage* main = FindImageOrReport(ctx->imageManager, Menu::kMainImage);
  if (model == nullptr || main == nullptr) return;
  // The first texture of the model serves as the bump map. A model without textures is still
  // drawn, with a null bump texture.
  Vantor::CImage* bump = model->GetTextures().empty() ? nullptr : model->GetTextures().front();
  gfx::Texture* bumpTexture = bump != nullptr ? bump->GetTexture() : nullptr;
  const gfx::Matrix view = ctx->view != nullptr ? *ctx->view : gfx::Matrix::Identity();
  const gfx::Matrix projection = ctx->projection != nullptr ? *ctx->projection : gfx::Matrix::Identity();
  // The model is scaled in its own space before the placement turns and moves it, so the scale
  // does not stretch the placement's translation.
  const gfx::Matrix wv = gfx::Scaling(scale_.x, scale_.y, scale_.z) * placement_ * view;
  gfx::Device& device = *ctx->device;
  DrawModelThroughEffect(model, FindEffectOrReport(ctx->effectManager, Menu::kPlateEffect), 0, [&](gfx::Effect& fx) {
    fx.SetMatrix("g_mWV", wv);
    fx.SetMatrix("g_mWVP", wv * projection);
    fx.SetTexture("g_BumpTex", bumpTexture);
    fx.SetTexture("g_EnvTex", main->GetTexture());
    fx.SetVector("g_vColor", colour_);
    device.SetTexture(0, bumpTexture);
    device.SetTexture(1, main->GetTexture());
  });
}

template <class F>
void CMenu_Plate::ForEachRecordsText(F&& fn) const {
  // Sizes and positions are fractions of the view's half height. If that were 10, the labels would
  // start at about -6.16, the numbers end at 6.16 and the rows lie about 1.72 apart.
  const double h = kViewHalfHeight;
  const double height = static_cast<float>(h * 0.07837333333333334);
  const float left = static_cast<float>(h * -0.6155860424041748);
  const float colon = static_cast<float>(h * 0.16804125905036926);
  const float right = static_cast<float>(h * 0.615589439868927);
  const float rows[3] = {static_cast<float>(h * 0.17168335616588593), 0.0f,
                         static_cast<float>(h * -0.17169667780399323)};
  // Must outlive the loop, because the numbers array points into it.
  const Menu::RecordsTexts values = Menu::FormatRecords(playCount_, winCount_);
  const char* labels[3] = {"Play count", "Winning count", "Winning rate"};
  const std::string* numbers[3] = {&values.playCount, &values.winCount, &values.rate};
  // A local offset, so the texts turn and move with the plate. The plate's scale is not applied to
  // them.
  constexpr float kZ = -0.1f;
  for (int row = 0; row < 3; ++row) {
    const float y = rows[row];
    fn(labels[row], Menu::PlaceAt({left, y, kZ}, placement_), height, kMeshFontLeft | kMeshFontMiddle);
    fn(":", Menu::PlaceAt({colon, y, kZ}, placement_), height, kMeshFontCenter | kMeshFontMiddle);
    fn(numbers[row]->c_str(), Menu::PlaceAt({right, y, kZ}, placement_), height, kMeshFontRight | kMeshFontMiddle);
  }
}

void CMenu_Plate::DrawRecords(const CDrawContext* ctx) {
  if (!visible_ || ctx == nullptr || ctx->meshFont == nullptr) return;
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  ForEachRecordsText([&](const char* text, const gfx::Matrix& world, double height, int align) {
    ctx->meshFont->Draw(ctx, text, world, height, align, white);
  });
}

// The boxes match the drawn texts only if the font is the one DrawRecords finds in its context.
void CMenu_Plate::AddRecordsBoxes(const CMeshFont* font, AreaBuilder& area) const {
  if (!visible_) return;
  ForEachRecordsText([&](const char* text, const gfx::Matrix& world, double height, int align) {
    area.AddText(font, text, world, height, align);
  });
}
