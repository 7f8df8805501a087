#pragma once
// The names under which the menu registers its resources, and its task type ids.
#include "platform/gfx/Math.h"

namespace Menu {

inline constexpr int kTypeIdBar = 106;
inline constexpr int kTypeIdPlate = 107;
inline constexpr int kTypeIdCamera = 110;

inline constexpr const char* kBarEffect = "Menu_Bar";
inline constexpr const char* kBarCaptionEffect = "Menu_Bar_Caption";
inline constexpr const char* kBarGlareEffect = "Menu_Bar_Glare";
inline constexpr const char* kPlateEffect = "Menu_Plate";
inline constexpr const char* kShadowEffect = "Menu_Shadow";
inline constexpr const char* kGaussianEffect = "Gaussian";
inline constexpr const char* kMeshFontEffect = "MeshFont";
inline constexpr const char* kMainImage = "Main";  // the application's full-screen target
inline constexpr const char* kBlur0 = "blur_0";
inline constexpr const char* kBlur1 = "blur_1";
inline constexpr const char* kShadow0 = "shadow_0";
inline constexpr const char* kShadow1 = "shadow_1";
inline constexpr const char* kGlare0 = "glare_0";
inline constexpr const char* kGlare1 = "glare_1";

// The blue of the shadow around captions, pictures, records and marked effects.
inline constexpr gfx::Vec4 kShadowColour{13.0f / 255.0f, 101.0f / 255.0f, 215.0f / 255.0f, 1.0f};

}  // namespace Menu
