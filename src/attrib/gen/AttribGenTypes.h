// Value types of the attribute schema that the generated classes and the
// vault writer share, with one typedef per schema type id.
#pragma once

#include "attrib/Array.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribUserTypes.h"
#include "attrib/RefSpec.h"
#include "attrib/gen/AttribKeyHash.h"
#include "core/umath/UMathTypes.h"

// One input rule of a controller configuration (20 bytes).
struct ControllerDataRecord {
    Attrib::StringKey mDeviceID;
    int mUpdateType;
    float mLowerDZ;
    float mUpperDZ;
};
static_assert(sizeof(ControllerDataRecord) == 20);

// One front-end sound row.
struct FESoundMapping {
    Attrib::StringKey mSoundName;
    unsigned short mSoundId;
    bool mIsEnabled;
    float Volume;
};
static_assert(sizeof(FESoundMapping) == 16);

// One pick-up probability record (64 bytes; its fields belong to the pick-up code).
struct PickupProbability {
    unsigned char mData[64];
};
static_assert(sizeof(PickupProbability) == 64);

namespace Attrib { namespace Gen { namespace Types {
#define ATTRIB_TYPE(id, cpp, name, handled) typedef cpp id;
#include "attrib/gen/AttribTypes.def"
#undef ATTRIB_TYPE
}}}  // namespace Attrib::Gen::Types

// The key of each schema type (the hash of its vault type name), as the
// collections' values carry it.
namespace Attrib { namespace TypeName {
#define ATTRIB_TYPE(id, cpp, name, handled) constexpr unsigned int id = Gen::ConstHash32(name);
#include "attrib/gen/AttribTypes.def"
#undef ATTRIB_TYPE
}}  // namespace Attrib::TypeName
static_assert(Attrib::TypeName::RefSpec == 0x2B936EB7);
static_assert(Attrib::TypeName::AxlePair == 0x4CB36381);
