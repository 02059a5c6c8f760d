// Which class serves each function-object type: its size in the pool, its
// construction, and the load-time set-up of bank records by type.
#pragma once

#include "anim/qxgl4/FnAnim.h"

namespace QxGL4Anim {

class FnAnimFactory {
public:
    // Bytes of the type's pool object; 0 for a type the pool cannot make.
    static u32 GetObjectSize(FnAnim::Type type);
    // The type's pool class reads a bank record (derives from FnAnimMemoryMap).
    static bool ReadsRecord(FnAnim::Type type);
    // Constructs the type's class in a pool block of its size.
    static FnAnim* Construct(FnAnim::Type type, void* block);
    // Load-time set-up of a record, by type.
    static void InitAnimMemoryMap(AnimMemoryMap* anim);

    static void* mpFactory;  // marker made at initialisation
};

}  // namespace QxGL4Anim
