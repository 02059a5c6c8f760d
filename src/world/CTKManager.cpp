// The takeover road mark's manager (interim; see CTKManager.h).
#include "world/CTKManager.h"

#include "core/CallLog.h"

namespace CTK {
Manager* Manager::instance()
{
    static Manager sManager;
    return &sManager;
}
void Manager::restart() { CallLog::Record("CTK::Manager::restart"); }
}  // namespace CTK
