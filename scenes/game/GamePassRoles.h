#pragma once
// The image roles the drawing passes call on the objects they find by type id: the one place
// that knows the drawn classes. A task of a class of its own is reached through that class;
// any other task through IGame_PassDrawable when it offers it; otherwise the role draws nothing.
#include "engine/task/ITask.h"

class CDrawContext;

namespace GameScene {

void DrawOf(Vantor::Task::ITask* task, const CDrawContext* ctx);  // the ordinary Draw
void DrawGlareOf(Vantor::Task::ITask* task, const CDrawContext* ctx);
void DrawFlashOf(Vantor::Task::ITask* task, const CDrawContext* ctx);
void DrawShadowOf(Vantor::Task::ITask* task, const CDrawContext* ctx);
void DrawCaptionOf(Vantor::Task::ITask* task, const CDrawContext* ctx);

}  // namespace GameScene
