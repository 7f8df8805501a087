#pragma once
// Forward declarations of everything the context records point to. The records only borrow:
// the engine, the application or a scene owns what they point to.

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
namespace Vantor {
class CImageManager;
class CModelManager;
class CEffectManager;
class CSoundManager;
}  // namespace Vantor
using Vantor::CImageManager;
using Vantor::CModelManager;
using Vantor::CEffectManager;
using Vantor::CSoundManager;
class CTaskManager;
class CStreamSoundPlayer;
class CSceneManager;
class ISceneScriptExecuter;
struct CGameContext;
class CMeshFont;
class CCloudScene;
