#pragma once
// The names under which the title registers its resources, and its colours.
#include "platform/gfx/Math.h"

namespace Title {

inline constexpr const char* kLogoModel = "logo";
inline constexpr const char* kPlateModel = "plate";
inline constexpr const char* kMakerModel = "halvane";
inline constexpr const char* kLogoEffect = "TitleLogo";
inline constexpr const char* kPlateEffect = "TitlePlate";
inline constexpr const char* kGaussianEffect = "Gaussian";
inline constexpr const char* kShadowEffect = "Title_Shadow";
inline constexpr const char* kLogoPatternImage = "logo_tessel";
inline constexpr const char* kPhotoImage = "hibiscus_photo";
inline constexpr const char* kMainImage = "Main";  // the application's full-screen target
inline constexpr const char* kGlare0 = "glare_0";
inline constexpr const char* kGlare1 = "glare_1";
inline constexpr const char* kShadow0 = "shadow_0";
inline constexpr const char* kShadow1 = "shadow_1";
inline constexpr const char* kCursorSound = "cursor8";

// The blue of the glow around the logos: (13, 101, 215) / 255.
inline constexpr gfx::Vec4 kGlowColour{13.0f / 255.0f, 101.0f / 255.0f, 215.0f / 255.0f, 1.0f};

}  // namespace Title
