// The generated query table: named queries that fill the inputs of filters,
// each with a resolver and a byte-swapper for its static data.
#pragma once

#include "events/EventExpressions.h"

namespace UCOM { class IUnknown; }
namespace EventSys { namespace Pipe { class Group; } }

namespace EventSys {
namespace Query {

typedef bool (*QueryFunc)(UCOM::IUnknown* ownerA, UCOM::IUnknown* ownerB, const void* staticData,
                          unsigned int count, Internal::ExprValType* out);

constexpr unsigned int kQSimTime = 0xbf50744e;
static_assert(ConstHash32("QSimTime") == kQSimTime);

// Runs query `id`; its result, or false for an unknown id (nothing written).
bool Invoke(Hash32 id, UCOM::IUnknown* ownerA, UCOM::IUnknown* ownerB, const void* staticData, unsigned int count,
            Internal::ExprValType* out);
QueryFunc LookupQueryFunc(Hash32 id);
// The resolver (byte-swapper) of the query whose id starts `staticData`;
// nothing for an unknown id.
void ResolveStaticData(void* staticData, const Pipe::Group* group);
void ByteSwapStaticData(void* staticData);

}  // namespace Query
}  // namespace EventSys
