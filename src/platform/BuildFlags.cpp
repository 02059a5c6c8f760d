// Build-region flags: all start false; the console start-up sets isEUBuild
// from the disc, and nothing sets the other two in this build.
#include "platform/BuildFlags.h"

namespace ZYL {
bool isEUBuild = false;
bool isJPBuild = false;
bool isNABuild = false;
}  // namespace ZYL
