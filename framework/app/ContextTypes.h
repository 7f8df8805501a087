#pragma once
// Forward declarations of everything the context records point to. The records only borrow:
// the engine, the application or a scene owns what they point to.

namespace os {
class Window;
}
// The resource managers live in the engine's namespace; the records name them without it.
namespace Vantor {
class CImageManager;
class CFontManager;
class CModelManager;
class CEffectManager;
}  // namespace Vantor
using Vantor::CImageManager;
using Vantor::CFontManager;
using Vantor::CModelManager;
using Vantor::CEffectManager;
namespace gfx {
class Device;
struct Matrix;
struct Vec3;
}

class CMyGameInput;
class CInputDevice;
class CCursorDestPoints;
#include "engine/ManagersFwd.h"
class CTaskManager;
class CSceneManager;
class ISceneScriptExecuter;
struct CGameContext;
class CMeshFont;
class CCloudScene;
