// Interim: the kernel's task registry until the stepping module is built; no task is ever added.
#include "sim/SimObject.h"

namespace Sim {

HSIMTASK AddTask(int, float, ITaskable*, float, TaskMode) { return nullptr; }
void RemoveTask(HSIMTASK, ITaskable*) {}
void ModifyTask(HSIMTASK, float) {}

}  // namespace Sim
