#pragma once
// The application frame's link to the task list, the resource managers and the sound device:
// creation, deletion, the device slot of each resource class and the device-reset handling.
// Every function accepts null and then does nothing.
#include "engine/ManagersFwd.h"

class CTaskManager;
namespace gfx {
class Device;
}
namespace os {
class Window;
}

namespace Vantor::AppResources {

CTaskManager* NewTaskManager();
void Delete(CTaskManager* tasks);

void SetFontDevice(gfx::Device* device);
CFontManager* NewFontManager();
void Delete(CFontManager* manager);
void CleanUp(CFontManager* manager);
void Restore(CFontManager* manager);

void SetImageDevice(gfx::Device* device);
CImageManager* NewImageManager();
void Delete(CImageManager* manager);
void CleanUp(CImageManager* manager);
void Restore(CImageManager* manager);

void SetModelDevice(gfx::Device* device);
CModelManager* NewModelManager();
void Delete(CModelManager* manager);
void CleanUp(CModelManager* manager);
void Restore(CModelManager* manager);

void SetEffectDevice(gfx::Device* device);
CEffectManager* NewEffectManager();
void Delete(CEffectManager* manager);
void CleanUp(CEffectManager* manager);  // LostAll
void Restore(CEffectManager* manager);  // ResetAll

// The process-wide sound device; false when there is no playback device (the program goes on
// with silent sounds).
bool CreateSoundDevice(os::Window* window);
CSoundManager* NewSoundManager();
void Delete(CSoundManager* manager);
void ReleaseSoundDevice();

}  // namespace Vantor::AppResources
