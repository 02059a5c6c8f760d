// Fuzz target: tagged groups in a CARP section chunk, fixed up, searched,
// sorted and walked, then moved and fixed up again.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "core/tagged/CarpSection.h"

namespace {

// Visits every group and data record, touching each payload's first byte.
struct Visitor : UGroup::Processor {
    unsigned sum = 0;
    bool StartGroup(const UGroup* group) override
    {
        sum += group->fTag + group->GroupCountType(group->Type()) + group->DataCountType(group->fTag);
        return true;
    }
    bool ProcessData(const UGroup*, const UData* data) override
    {
        const void* payload = data->GetDataConst();
        if (payload != nullptr && data->fSize > 0) sum += *static_cast<const unsigned char*>(payload);
        return true;
    }
};

void Explore(UGroup* root)
{
    const UGroup* end = root->GroupEnd();
    for (const UGroup* g = root->GroupBegin(); g != nullptr && g != end; ++g) {
        root->GroupLocateTag(g->fTag);
        root->GroupLocateFirst(g->Type(), g->fTag & 0xFFFF, 0xFFFF);
        root->GroupLocateFirst(g->fTag, UTAG_ANY_INDEX, 0);
    }
    if (root->fDataCount) root->DataLocateTag(root->DataBegin()->fTag);
    UGroupRecursiveSort sort;
    root->ProcessBreadthFirst(&sort);
    Visitor visit;
    root->ProcessBreadthFirst(&visit);
}

}  // namespace

// Input: one chunk (header and payload) holding the section.
static void Run(const uint8_t* data, size_t size)
{
    if (size < sizeof(bChunk)) return;
    FuzzBuffer first(data, size);
    bChunk* chunk = reinterpret_cast<bChunk*>(first.Data());
    // The chunk walk has already made sure the chunk lies inside its block.
    if (chunk->Size < 0 || static_cast<size_t>(chunk->Size) > size - sizeof(bChunk)) return;
    Explore(CARP::FixupSection(chunk));
    // The same section loaded at another address: the pointers move.
    FuzzBuffer second(first.Data(), size, 64);
    Explore(CARP::FixupSection(reinterpret_cast<bChunk*>(second.Data())));
    Explore(CARP::FixupSection(reinterpret_cast<bChunk*>(second.Data())));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
