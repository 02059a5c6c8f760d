// The generated query table: "QSimTime", the simulation time.
#include "events/generated/QueryDefs.h"

#include "events/EventSysBTree.h"
#include "sim/Sim.h"

namespace EventSys {
namespace Query {

namespace {

// Finds a query by id in a key table and calls the function, resolver or byte-swapper stored at
// the same position. A new query must therefore go into kKeys and kQueries at the same index, with
// the keys in the order BTree::Search expects. An unknown id gives false or null, or leaves the
// static data alone.
struct QueryDef {
    QueryFunc mQuery;
    void (*mResolve)(void* staticData, const Pipe::Group* group);
    void (*mByteSwap)(void* staticData);
};

bool QSimTime(UCOM::IUnknown*, UCOM::IUnknown*, const void*, unsigned int, Internal::ExprValType* out)
{
    // Writes only the first slot, as a float, so `out` needs room for one value.
    out[0].f = Sim::GetTime();
    return true;
}

// Ids in search-tree order, and the queries of the same positions.
const unsigned int kKeys[] = {kQSimTime};
// QSimTime uses no static data, so its two handlers are empty; they may not be null, because they
// are called unchecked below.
const QueryDef kQueries[] = {
    {QSimTime, [](void*, const Pipe::Group*) {}, [](void*) {}},
};
constexpr unsigned int kNumQueries = sizeof(kKeys) / sizeof(kKeys[0]);

const QueryDef* Lookup(unsigned int id)
{
    const unsigned int i = BTree::Search(kNumQueries, kKeys, id);
    return i < kNumQueries ? &kQueries[i] : nullptr;
}

}  // namespace

bool Invoke(Hash32 id, UCOM::IUnknown* ownerA, UCOM::IUnknown* ownerB, const void* staticData, unsigned int count,
            Internal::ExprValType* out)
{
    const QueryDef* def = Lookup(id.Value);
    return def != nullptr && def->mQuery(ownerA, ownerB, staticData, count, out);
}

QueryFunc LookupQueryFunc(Hash32 id)
{
    const QueryDef* def = Lookup(id.Value);
    return def != nullptr ? def->mQuery : nullptr;
}

void ResolveStaticData(void* staticData, const Pipe::Group* group)
{
    if (const QueryDef* def = Lookup(*static_cast<const unsigned int*>(staticData)))
        def->mResolve(staticData, group);
}

void ByteSwapStaticData(void* staticData)
{
    // The id is compared as it stands, so it must still be in native byte order on entry.
    if (const QueryDef* def = Lookup(*static_cast<const unsigned int*>(staticData)))
        def->mByteSwap(staticData);
}

}  // namespace Query
}  // namespace EventSys
