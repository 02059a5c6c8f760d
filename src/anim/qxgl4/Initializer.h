// Start-up of the animation runtime.
#pragma once

#include "core/CoreTypes.h"

namespace QxGL4Anim {

class Initializer {
public:
    // Starts the pool of `poolSize` bytes and registers the bank type with
    // the loader. Once, after the allocation hooks are installed.
    static void InitInternal(u32 poolSize, bool flag);
};

}  // namespace QxGL4Anim
