#pragma once
// Forward declarations of everything the context records point to. The records only borrow:
// the engine, the application or a scene owns what they point to.

#include "engine/ManagersFwd.h"

namespace os {
class Window;
}
namespace gfx {
class Device;
struct Matrix;
struct Vec3;
}

class CMyGameInput;
class CInputDevice;
class CCursorDestPoints;
class CTaskManager;
class CSceneManager;
class ISceneScriptExecuter;
struct CGameContext;
class CMeshFont;
class CCloudScene;
