/*
 * Gives a task its do-nothing defaults, so that a derived class has to supply only Update and
 * Draw.
 */
#include "engine/task/ITask.h"

#include "platform/os/DebugOutput.h"

namespace Vantor {
namespace Task {

ITask::ITask(const ITaskCreateInfo& /*createInfo*/) {}

ITask::~ITask() { os::DebugOutput("Destruct:ITask\n"); }

void ITask::Finalize(void* /*ctx*/) {}

int ITask::GetKind() { return -1; }

int ITask::GetTypeId() { return -1; }

}  // namespace Task
}  // namespace Vantor
