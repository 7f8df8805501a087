/*
 * Forwards creation, deletion, device assignment and reset handling to the task, resource and
 * sound classes. Callers see only forward declarations; the includes here supply the full types.
 * The overloads of Delete, CleanUp and Restore are chosen by the pointer's type. Around a device
 * reset, CleanUp belongs before it and Restore after it.
 */
#include "engine/app/AppResources.h"

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CFont.h"
#include "engine/graphics/CFontManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/SoundDevice.h"
#include "engine/task/CTaskManager.h"
#include "platform/os/Window.h"

namespace Vantor::AppResources {

CTaskManager* NewTaskManager() { return new CTaskManager(); }
// The delete has to stand where CTaskManager is complete, because deleting through a merely
// declared type would not run its destructor properly. Deleting null does nothing.
void Delete(CTaskManager* tasks) { delete tasks; }

void SetFontDevice(gfx::Device* device) { CFont::SetDevice(device); }
CFontManager* NewFontManager() { return new CFontManager(); }
void Delete(CFontManager* manager) { delete manager; }
void CleanUp(CFontManager* manager) {
  // Unlike delete, a member call through a null pointer is undefined, so the reset functions test
  // it first.
  if (manager) manager->CleanUpAll();
}
void Restore(CFontManager* manager) {
  if (manager) manager->RestoreAll();
}

void SetImageDevice(gfx::Device* device) { CImage::SetDevice(device); }
CImageManager* NewImageManager() { return new CImageManager(); }
void Delete(CImageManager* manager) { delete manager; }
void CleanUp(CImageManager* manager) {
  if (manager) manager->CleanUpAll();
}
void Restore(CImageManager* manager) {
  if (manager) manager->RestoreAll();
}

void SetModelDevice(gfx::Device* device) { CModel::SetDevice(device); }
CModelManager* NewModelManager() { return new CModelManager(); }
void Delete(CModelManager* manager) { delete manager; }
void CleanUp(CModelManager* manager) {
  if (manager) manager->CleanUpAll();
}
void Restore(CModelManager* manager) {
  if (manager) manager->RestoreAll();
}

void SetEffectDevice(gfx::Device* device) { CEffect::SetDevice(device); }
CEffectManager* NewEffectManager() { return new CEffectManager(); }
void Delete(CEffectManager* manager) { delete manager; }
// Effects have their own pair of reset calls, LostAll and ResetAll, mapped here to the same two
// names as the other managers.
void CleanUp(CEffectManager* manager) {
  if (manager) manager->LostAll();
}
void Restore(CEffectManager* manager) {
  if (manager) manager->ResetAll();
}

bool CreateSoundDevice(os::Window* window) {
  // Without a window the sound device is still requested, with a null native handle.
  return CreateDirectSound(window != nullptr ? window->Native() : nullptr);
}
CSoundManager* NewSoundManager() { return new CSoundManager(); }
void Delete(CSoundManager* manager) { delete manager; }
void ReleaseSoundDevice() { ReleaseDirectSound(); }

}  // namespace Vantor::AppResources
