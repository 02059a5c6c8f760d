// The event registry: each generated event's definition and field
// descriptors, found by event id.
#pragma once

#include "core/umath/UMathTypes.h"
#include "events/EventSys.h"

namespace EventSys {

// One static field of a data-buildable event.
struct FieldDef {
    unsigned int Type;          // type key
    unsigned int Name;          // Hash32 of the member name
    unsigned short Properties;  // 0x2 text reference in the data, 0x1 copied into the queue
    unsigned short Size;        // bytes in the static record
};
static_assert(sizeof(FieldDef) == 12);

typedef Event* (*EventConstructFunc)(const StaticData* staticData, const DynamicData* dynamicData);

struct EventDef {
    unsigned int ID;
    const char* Name;
    unsigned int Properties;
    EventConstructFunc Construct;
    unsigned int StaticFieldsCount;
    const FieldDef* StaticFields;
    unsigned int StaticDataSize;
};

// Properties bits of a definition.
enum : unsigned int {
    kEventProp_Fire = 0x1,       // built from static data
    kEventProp_Script = 0x2,     // scripts may create it
    kEventProp_TextFields = 0x4, // the data loader resolves its text fields
};

// Field type keys.
enum : unsigned int {
    kFieldType_Long = 0xcb6e83a7,
    kFieldType_ULong = 0x570a3a9d,
    kFieldType_GKey = 0x6ce5937c,
    kFieldType_Float = 0x9a98b235,
    kFieldType_Hash32 = 0x91d0a144,
    kFieldType_Text = 0xadfefc2c,
    kFieldType_UChar = 0x837e34ee,
    kFieldType_SChar = 0x25ec65c7,
    kFieldType_UShort = 0x65346453,
    kFieldType_Vector3 = 0x272cd66d,
    kFieldType_Vector4 = 0x72a8d008,
    kFieldType_HModel = 0x851258b2,
};

// The type key and text properties of a static field's C++ type.
template <class T> struct FieldTypeKey;
#define EV_FIELD_TYPE_KEY(T, key) \
    template <> struct FieldTypeKey<T> { static constexpr unsigned int value = key; static constexpr unsigned short textProperties = 0; }
EV_FIELD_TYPE_KEY(long, kFieldType_Long);
EV_FIELD_TYPE_KEY(unsigned long, kFieldType_ULong);
EV_FIELD_TYPE_KEY(float, kFieldType_Float);
EV_FIELD_TYPE_KEY(Hash32, kFieldType_Hash32);
EV_FIELD_TYPE_KEY(unsigned char, kFieldType_UChar);
EV_FIELD_TYPE_KEY(signed char, kFieldType_SChar);
EV_FIELD_TYPE_KEY(unsigned short, kFieldType_UShort);
EV_FIELD_TYPE_KEY(UMath::Vector3, kFieldType_Vector3);
EV_FIELD_TYPE_KEY(UMath::Vector4, kFieldType_Vector4);
EV_FIELD_TYPE_KEY(HMODEL, kFieldType_HModel);
#undef EV_FIELD_TYPE_KEY
// A static text is a reference into the data's string area.
template <> struct FieldTypeKey<const char*> {
    static constexpr unsigned int value = kFieldType_Text;
    static constexpr unsigned short textProperties = 0x2;
};

constexpr unsigned int kNumEventDefs = 212;

// Event ids in implicit search-tree order, and the definitions of the same
// positions.
extern const unsigned int gEventKeyOrderTable[kNumEventDefs];
extern const EventDef* const gEventDefs[kNumEventDefs];

namespace Registry {
// The definition of `id`, or null when no event has that id.
const EventDef* LookupEvent(Hash32 id);
}

}  // namespace EventSys
