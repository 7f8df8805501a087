#pragma once
// The names under which the menu registers its resources, and its task type ids.
#include "scenes/common/SceneNames.h"

namespace Menu {

inline constexpr int kTypeIdBar = 106;
inline constexpr int kTypeIdPlate = 107;
inline constexpr int kTypeIdCamera = 110;

inline constexpr const char* kBarEffect = "Menu_Bar";
inline constexpr const char* kBarCaptionEffect = "Menu_Bar_Caption";
inline constexpr const char* kBarGlareEffect = "Menu_Bar_Glare";
inline constexpr const char* kPlateEffect = "Menu_Plate";
inline constexpr const char* kShadowEffect = "Menu_Shadow";
inline constexpr const char* kMeshFontEffect = "MeshFont";
inline constexpr const char* kBlur0 = "blur_0";
inline constexpr const char* kBlur1 = "blur_1";

// "Main", "Gaussian", the glare and shadow targets: the names every scene shares.
using namespace Scenes;

// The blue of the shadow around captions, pictures, records and marked effects.
inline constexpr gfx::Vec4 kShadowColour = Scenes::kShadowBlue;

}  // namespace Menu
