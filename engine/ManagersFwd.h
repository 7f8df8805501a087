#pragma once
// Forward declarations of the engine's resource managers and music player, which live in the
// engine namespace, for headers that only hold pointers to them.
namespace Vantor {
class CImageManager;
class CFontManager;
class CModelManager;
class CEffectManager;
class CSoundManager;
class CStreamSoundPlayer;
}  // namespace Vantor
