#pragma once
// The names under which the title registers its resources, and its colours.
#include "scenes/common/SceneNames.h"

namespace Title {

inline constexpr const char* kLogoModel = "logo";
inline constexpr const char* kPlateModel = "plate";
inline constexpr const char* kMakerModel = "halvane";
inline constexpr const char* kLogoEffect = "TitleLogo";
inline constexpr const char* kPlateEffect = "TitlePlate";
inline constexpr const char* kShadowEffect = "Title_Shadow";
inline constexpr const char* kLogoPatternImage = "logo_tessel";
inline constexpr const char* kPhotoImage = "hibiscus_photo";
inline constexpr const char* kCursorSound = "cursor8";

// "Main", "Gaussian", the glare and shadow targets: the names every scene shares.
using namespace Scenes;

// The blue of the glow around the logos.
inline constexpr gfx::Vec4 kGlowColour = Scenes::kShadowBlue;

}  // namespace Title
