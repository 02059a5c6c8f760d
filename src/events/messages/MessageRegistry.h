// The message registry: a definition (name, fields, static-data size, Deliver) for each message kind.
#pragma once

#include <array>

#include "events/EventSysHash.h"
#include "events/messages/MessageTypes.h"

namespace Dudaza {

// Data-authored form of a message: kind and port, then from offset 8 the
// message's fields in its own order and alignment.
struct StaticData {
    EventSys::Hash32 fMessageKind;
    EventSys::Hash32 fMessagePort;
};
static_assert(sizeof(StaticData) == 8);

namespace Registry {

constexpr unsigned int kNumMessages = 120;

// Properties of a definition.
constexpr unsigned int kMessageHasConstruct = 0x1;
constexpr unsigned int kMessageScriptable = 0x2;

struct FieldDef {
    unsigned int Type;  // type code
    unsigned int Name;  // Hash32 of the field name
    unsigned short Properties;
    unsigned short Size;  // bytes
};
static_assert(sizeof(FieldDef) == 12);

struct MessageDef {
    unsigned int Kind;
    const char* Name;
    unsigned int Properties;
    void (*Construct)(const StaticData* staticData, bool queued);
    unsigned int PublicFieldCount;
    const FieldDef* PublicFields;
    unsigned int StaticDataSize;
};

// The kinds as an implicit binary search tree in breadth-first order, and the
// definitions in the same order.
extern const std::array<unsigned int, kNumMessages> gMessageKeyOrderTable;
extern const std::array<const MessageDef*, kNumMessages> gMessageDefs;

// The definition of `kind`, or null; a kind of 0 stops the program.
const MessageDef* LookupMessage(EventSys::Hash32 kind);

// Calls visit(field, offset) for each declared field, with the field's byte
// offset in the message (fields follow the 16-byte base with natural alignment).
template <typename Visit>
void ForEachFieldOffset(const MessageDef& def, Visit visit)
{
    unsigned int offset = 16;
    for (unsigned int i = 0; i < def.PublicFieldCount; ++i) {
        const FieldDef& field = def.PublicFields[i];
        const unsigned int align = field.Size >= 4 ? 4 : field.Size;
        offset = (offset + align - 1) / align * align;
        visit(field, offset);
        offset += field.Size;
    }
}

}  // namespace Registry
}  // namespace Dudaza
