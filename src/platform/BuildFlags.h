// Which market the disc was made for, as the platform start-up finds it.
#pragma once

namespace ZYL {
extern bool isEUBuild;  // the disc holds "buildID.EU"
extern bool isJPBuild;  // nothing sets it
extern bool isNABuild;  // nothing sets it
}  // namespace ZYL
