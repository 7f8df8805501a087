#pragma once
// The launcher's four dialog templates: the main dialog and the three pages of the
// configuration sheet, with their controls, ids, texts and positions in dialog units.
#include "platform/ui/Dialogs.h"

namespace launcher {

// Control ids shared by the code of the dialogs.
namespace id {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
// Main dialog.
inline constexpr int kMainFullscreen = 1001;
inline constexpr int kMainWindow = 1002;
inline constexpr int kMainConfig = 1003;
inline constexpr int kMainBanner = 1004;
// Graphics page.
inline constexpr int kFullscreen = 1001;
inline constexpr int kWindow = 1002;
inline constexpr int kVsync = 1005;
inline constexpr int kResolution = 1006;
inline constexpr int kAspect43 = 1007;
inline constexpr int kAspect169 = 1008;
inline constexpr int kAspect1610 = 1009;
inline constexpr int kAspectResolution = 1010;
inline constexpr int kAntiAliasNone = 1011;
inline constexpr int kAntiAlias2 = 1012;
inline constexpr int kAntiAlias4 = 1013;
inline constexpr int kAntiAlias8 = 1014;
inline constexpr int kAntiAlias16 = 1015;
// Controller page: the code buttons of player 1 are 1001 to 1006, of player 2 1026 to 1031.
inline constexpr int kDefaultCodes = 1007;
// Advanced page.
inline constexpr int kQualitySimple = 1014;
inline constexpr int kQualityAnother = 1018;
}  // namespace id

const ui::DialogDesc& MainDialogTemplate();      // dialog 105
const ui::DialogDesc& GraphicsPageTemplate();    // dialog 106
const ui::DialogDesc& ControllerPageTemplate();  // dialog 107
const ui::DialogDesc& AdvancedPageTemplate();    // dialog 108

}  // namespace launcher
