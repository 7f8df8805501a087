#pragma once
// The per-frame record handed by pointer to every draw of the frame. Scenes and drawing passes
// copy it and replace the members they own (task list, matrices, camera) in the copy.
#include "framework/base/ContextTypes.h"

class CDrawContext {
public:
  gfx::Device* device = nullptr;
  Vantor::CImageManager* imageManager = nullptr;
  Vantor::CModelManager* modelManager = nullptr;
  Vantor::CEffectManager* effectManager = nullptr;
  CTaskManager* taskManager = nullptr;  // the list whose tasks are being drawn
  const gfx::Matrix* view = nullptr;
  const gfx::Matrix* projection = nullptr;
  const gfx::Matrix* extraMatrix = nullptr;  // the cloud background's own matrix
  // The camera position, read by effect elements that turn toward the camera. Only ever a
  // camera position: the cloud background's own data travels in cloudScene.
  const gfx::Vec3* eye = nullptr;
  // The cloud background whose tasks are being drawn (set only in the cloud's own copy).
  CCloudScene* cloudScene = nullptr;
  const gfx::Vec3* lookAt = nullptr;
  const gfx::Vec3* up = nullptr;
  CMeshFont* meshFont = nullptr;
  CGameContext* gameContext = nullptr;
};
