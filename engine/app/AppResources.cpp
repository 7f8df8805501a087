#include "engine/app/AppResources.h"

// PENDING MERGE: each body below becomes the real call once its class is in main:
//   tasks:   new CTaskManager / delete
//   fonts:   CFont::SetDevice, new CFontManager, CleanUpAll, RestoreAll
//   images:  CImage::SetDevice, new CImageManager, CleanUpAll, RestoreAll
//   models:  CModel::SetDevice, new CModelManager, CleanUpAll, RestoreAll
//   effects: CEffect::SetDevice, new CEffectManager, LostAll, ResetAll
//   sound:   the sound device's create and release, new CSoundManager / delete

namespace Vantor::AppResources {

CTaskManager* NewTaskManager() { return nullptr; }
void Delete(CTaskManager*) {}

void SetFontDevice(gfx::Device*) {}
CFontManager* NewFontManager() { return nullptr; }
void Delete(CFontManager*) {}
void CleanUp(CFontManager*) {}
void Restore(CFontManager*) {}

void SetImageDevice(gfx::Device*) {}
CImageManager* NewImageManager() { return nullptr; }
void Delete(CImageManager*) {}
void CleanUp(CImageManager*) {}
void Restore(CImageManager*) {}

void SetModelDevice(gfx::Device*) {}
CModelManager* NewModelManager() { return nullptr; }
void Delete(CModelManager*) {}
void CleanUp(CModelManager*) {}
void Restore(CModelManager*) {}

void SetEffectDevice(gfx::Device*) {}
CEffectManager* NewEffectManager() { return nullptr; }
void Delete(CEffectManager*) {}
void CleanUp(CEffectManager*) {}
void Restore(CEffectManager*) {}

bool CreateSoundDevice(os::Window*) { return false; }
CSoundManager* NewSoundManager() { return nullptr; }
void Delete(CSoundManager*) {}
void ReleaseSoundDevice() {}

}  // namespace Vantor::AppResources
