// Interim: the kernel's task registry and service calls, until the stepping
// and service modules are built; no task is ever added and no service opened.
#include "sim/SimObject.h"

namespace Sim {

HSIMTASK AddTask(int, float, ITaskable*, float, TaskMode) { return nullptr; }
void RemoveTask(HSIMTASK, ITaskable*) {}
void ModifyTask(HSIMTASK, float) {}
HSIMSERVICE OpenService(UCrc32, Packet*, IServiceable*) { return nullptr; }
void CloseService(HSIMSERVICE) {}
int CheckService(HSIMSERVICE) { return -1; }

}  // namespace Sim
