// Build-region flags of the platform start-up.
// Interim: all start false; nothing sets them yet.
#include "platform/BuildFlags.h"

namespace ZYL {
bool isEUBuild = false;
bool isJPBuild = false;
bool isNABuild = false;
}  // namespace ZYL
