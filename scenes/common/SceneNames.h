#pragma once
// The resource names that the title, the menu and the game use alike: the application's
// full-screen target, the blur effect, the glare and shadow targets each scene makes for its
// glow and shadow passes, and the blue those passes tint with.
#include "platform/gfx/Math.h"

namespace Scenes {

inline constexpr const char* kMainImage = "Main";  // the application's full-screen target
inline constexpr const char* kGaussianEffect = "Gaussian";
inline constexpr const char* kGlare0 = "glare_0";
inline constexpr const char* kGlare1 = "glare_1";
inline constexpr const char* kShadow0 = "shadow_0";
inline constexpr const char* kShadow1 = "shadow_1";

// (13, 101, 215) / 255: the shadows of the menu and the game, the glow around the title's logos.
inline constexpr gfx::Vec4 kShadowBlue{13.0f / 255.0f, 101.0f / 255.0f, 215.0f / 255.0f, 1.0f};

}  // namespace Scenes
