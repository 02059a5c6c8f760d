// Interim: the kernel's service calls until the service module is built; no service is ever opened.
#include "sim/SimObject.h"

namespace Sim {

HSIMSERVICE OpenService(UCrc32, Packet*, IServiceable*) { return nullptr; }
void CloseService(HSIMSERVICE) {}
int CheckService(HSIMSERVICE) { return -1; }

}  // namespace Sim
