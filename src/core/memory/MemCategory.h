// Memory categories, heap types and the allocation flags of the memory
// manager: the names every categorised allocation is made with.
#pragma once

#include "core/CoreTypes.h"

namespace xcore {

// A category index passed by value.
struct MemCategoryID {
    // Wrapped in a struct so that a bare u32, such as a size or a flags word, does not convert to
    // a category by accident in an allocation call.
    u32 mCatId;
};
static_assert(sizeof(MemCategoryID) == 4, "a category id is one word");

extern MemCategoryID kMemCategoryID_Default;    // 0
// Lies outside the table's range of 0 to 40, so rule it out before using an id as an index.
extern MemCategoryID kMemCategoryID_Undefined;  // 0xFFFFFFFF

enum eHeapType {
    kHeapType_Default = 0,
    kHeapType_StompDetectLite = 1,
    kHeapType_MEM1 = 2,
    kHeapType_MEM2 = 3,
    // A count, not a heap type: the values above run from 0 without gaps, so it can size an array
    // with one entry per type. Add new types before it.
    kHeapType_Num = 4,
};

enum eMemType {
    kMemType_Heap = 0,
    kMemType_Num = 1,
};

// Every heap block is at least this well aligned.
constexpr u32 kDEFAULT_ALIGN = 16;

}  // namespace xcore

// Allocation flags word of a request.
constexpr u32 MEM_PERM = 0x1;  // place the block on the high side of the heap
// Has no bit of its own: it is the absence of MEM_PERM. Masking a flags word with it always gives
// 0, so test for MEM_PERM being clear instead.
constexpr u32 MEM_TEMP = 0x0;
// This flag and those below take one bit each and combine with OR: MEM_PERM with kMB_CLEAR is
// 0x101. A new flag needs a bit not used here.
constexpr u32 kMB_CLEAR = 0x100;
constexpr u32 kMB_ALLOW_FAIL = 0x200;
constexpr u32 kMB_NO_SMALL_BLOCK = 0x400;
constexpr u32 kMB_FORCE_MEM1 = 0x800;
constexpr u32 kMB_NO_MEM1_FALLBACK = 0x1000;
// Bit 24, well apart from the others, which stay within bits 0 to 12.
constexpr u32 kMB_ARRAY = 0x1000000;

// Category indices, in the order of the category table.
enum eMemCategoryIndex {
    // Numbering starts here and runs on without gaps. Inserting a name in the middle shifts every
    // later index, so the category table has to change in step.
    _kCategoryIndex_Default = 0,
    _kCategoryIndex_AI,
    _kCategoryIndex_Anim,
    _kCategoryIndex_Asset,
    _kCategoryIndex_Attrib,
    _kCategoryIndex_Audio,
    _kCategoryIndex_AudioTemp,
    _kCategoryIndex_BE,
    _kCategoryIndex_Camera,
    _kCategoryIndex_Car,
    _kCategoryIndex_Debug,
    _kCategoryIndex_QxSTL,
    _kCategoryIndex_Eventsys,
    _kCategoryIndex_FE_MEM1,
    _kCategoryIndex_FE,
    _kCategoryIndex_FE_Fyt,
    _kCategoryIndex_FE_Asset,
    _kCategoryIndex_FEINGAME,
    _kCategoryIndex_Gameplay,
    _kCategoryIndex_Parlox,
    _kCategoryIndex_KIV,
    _kCategoryIndex_Input,
    _kCategoryIndex_Mosk,
    _kCategoryIndex_Lua,
    _kCategoryIndex_MoviePlayer,
    _kCategoryIndex_Memcard,
    _kCategoryIndex_Online,
    _kCategoryIndex_ParticleSystem,
    _kCategoryIndex_Path,
    _kCategoryIndex_Physics,
    _kCategoryIndex_Render,
    _kCategoryIndex_RenderMEM1Temp,
    _kCategoryIndex_RenderMEM2,
    _kCategoryIndex_Resource,
    _kCategoryIndex_Singleton,
    _kCategoryIndex_SmallBlock,
    _kCategoryIndex_Streamer,
    _kCategoryIndex_System,
    _kCategoryIndex_SystemMEM2,
    _kCategoryIndex_Vinyl,
    _kCategoryIndex_WorldStream,
    // One past the last index, 40, and so the number of categories.
    _kCategoryIndex_Num,
};
// Stops the build when a category is added or removed without updating the number here. It cannot
// notice two names changing places, as the count stays the same.
static_assert(_kCategoryIndex_Num == 41, "41 memory categories");

// The category constants game code names categories with.
extern xcore::MemCategoryID kMemCategory_Default;
// These follow the enumerators above in name and order, one constant for each index. They are
// objects defined elsewhere, not compile-time constants, so they cannot serve as case labels or
// array sizes; use the enumerators there.
extern xcore::MemCategoryID kMemCategory_AI;
extern xcore::MemCategoryID kMemCategory_Anim;
extern xcore::MemCategoryID kMemCategory_Asset;
extern xcore::MemCategoryID kMemCategory_Attrib;
extern xcore::MemCategoryID kMemCategory_Audio;
extern xcore::MemCategoryID kMemCategory_AudioTemp;
extern xcore::MemCategoryID kMemCategory_BE;
extern xcore::MemCategoryID kMemCategory_Camera;
extern xcore::MemCategoryID kMemCategory_Car;
extern xcore::MemCategoryID kMemCategory_Debug;
extern xcore::MemCategoryID kMemCategory_QxSTL;
extern xcore::MemCategoryID kMemCategory_Eventsys;
extern xcore::MemCategoryID kMemCategory_FE_MEM1;
extern xcore::MemCategoryID kMemCategory_FE;
extern xcore::MemCategoryID kMemCategory_FE_Fyt;
extern xcore::MemCategoryID kMemCategory_FE_Asset;
extern xcore::MemCategoryID kMemCategory_FEINGAME;
extern xcore::MemCategoryID kMemCategory_Gameplay;
extern xcore::MemCategoryID kMemCategory_Parlox;
extern xcore::MemCategoryID kMemCategory_KIV;
extern xcore::MemCategoryID kMemCategory_Input;
extern xcore::MemCategoryID kMemCategory_Mosk;
extern xcore::MemCategoryID kMemCategory_Lua;
extern xcore::MemCategoryID kMemCategory_MoviePlayer;
extern xcore::MemCategoryID kMemCategory_Memcard;
extern xcore::MemCategoryID kMemCategory_Online;
extern xcore::MemCategoryID kMemCategory_ParticleSystem;
extern xcore::MemCategoryID kMemCategory_Path;
extern xcore::MemCategoryID kMemCategory_Physics;
extern xcore::MemCategoryID kMemCategory_Render;
extern xcore::MemCategoryID kMemCategory_RenderMEM1Temp;
extern xcore::MemCategoryID kMemCategory_RenderMEM2;
extern xcore::MemCategoryID kMemCategory_Resource;
extern xcore::MemCategoryID kMemCategory_Singleton;
extern xcore::MemCategoryID kMemCategory_SmallBlock;
extern xcore::MemCategoryID kMemCategory_Streamer;
extern xcore::MemCategoryID kMemCategory_System;
extern xcore::MemCategoryID kMemCategory_SystemMEM2;
extern xcore::MemCategoryID kMemCategory_Vinyl;
// A new category needs an enumerator, a declaration in this list and a definition; without the
// definition, code that uses the constant compiles but does not link.
extern xcore::MemCategoryID kMemCategory_WorldStream;
