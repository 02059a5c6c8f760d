// Tag references of pipe data: the resolver table and the resolving walk.
#include "events/EventSysData.h"

#include <algorithm>
#include "core/Korb.hpp"
#include "events/EventSeqResolvers.h"

namespace EventSys {
namespace Data {

namespace {

// Resolves tag words in two stages: a table of functions keyed by data type is filled and sorted
// once, then a walk over the group tree passes each item to the function for its type, which can
// rewrite its reference words through TagReference. The delta of the running walk is held at file
// level because a resolver function receives just the item and its group. Functions must be added
// before the sort, as the look-up is a binary search.
TagResolverNode gResolverNodes[kMaxTagResolvers];
unsigned int gNumResolvers = 0;
bool gResolversSorted = false;
bool gResolversInited = false;
bool gResolving = false;
uint32_t gCurrentDelta = 0;

void ResolveData(Pipe::Data* data, const Pipe::Group* group)
{
    bAssert(gResolversSorted);
    // Type() folds the index out of an indexed tag, so one entry serves every index of a type.
    // Items without an entry stay unchanged.
    const uint32_t type = data->Type();
    const TagResolverNode* begin = gResolverNodes;
    const TagResolverNode* end = begin + gNumResolvers;
    const TagResolverNode* node = std::lower_bound(begin, end, type,
                                                   [](const TagResolverNode& n, uint32_t t) { return n.fTag < t; });
    if (node != end && node->fTag == type)
        node->fFunc(data, group);
}

}  // namespace

// The event-sequence resolvers join those added before the first use.
void Init()
{
    if (gResolversInited)
        return;
    // Set before the resolvers are added, so a nested call returns at once instead of adding them
    // twice.
    gResolversInited = true;
    AddEventSequenceResolvers();
    std::sort(gResolverNodes, gResolverNodes + gNumResolvers,
              [](const TagResolverNode& a, const TagResolverNode& b) { return a.fTag < b.fTag; });
    gResolversSorted = true;
}

void AddDataTagResolver(uint32_t tag, TagResolverFunc function)
{
    bAssert(!gResolversSorted);
    bAssert(gNumResolvers < kMaxTagResolvers);
    gResolverNodes[gNumResolvers++] = TagResolverNode{tag, function};
}

void TagReference(uint32_t* word, const Pipe::Group* group)
{
    const uint32_t w = *word;
    if (w == 0)
        return;
    // A nonzero delta shifts the word instead of looking it up: 0x1000 with delta 0x200 becomes
    // 0x1200. The group marker and tags have no special meaning in this mode.
    if (gCurrentDelta != 0) {
        *word = w + gCurrentDelta;
    } else if (w == 0xFFFFFFFFu) {
        *word = uint32_t(reinterpret_cast<uintptr_t>(group));
    } else {
        const Pipe::Data* target = group->DataLocateTag(w);
        *word = target != group->DataEnd() ? uint32_t(reinterpret_cast<uintptr_t>(target->GetDataConst())) : 0;
    }
}

bool Resolver::StartGroup(const Pipe::Group* group)
{
    bAssert(!gResolving);
    // Cleared however the resolvers leave, so a stopped resolution (a data
    // error caught by the assertion hook) does not block the next one.
    struct Resolving {
        explicit Resolving(uint32_t delta)
        {
            gResolving = true;
            gCurrentDelta = delta;
        }
        ~Resolving()
        {
            gResolving = false;
            gCurrentDelta = 0;
        }
    } resolving(fDeltaAddress);
    Pipe::Data* data = const_cast<Pipe::Data*>(group->DataBegin());
    for (uint32_t i = 0; i < group->fDataCount; ++i)
        ResolveData(&data[i], group);
    // The items were handled above, so the walk must not offer them again. It clears this flag for
    // each group, hence the setting here every time.
    mSkipData = true;
    return true;
}

uint32_t ResolveTagReferences(const Pipe::Group* root, uint32_t delta)
{
    Init();
    Resolver resolver(delta);
    root->ProcessBreadthFirst(resolver);

    const Pipe::Data* sectSizes = root->DataLocateTag(Pipe::MakeTag('S', 'e', 'c', 't'));
    if (sectSizes == root->DataEnd())
        return 0;
    bAssert(sectSizes->DataSize() == (32 * sizeof(uint32_t)));
    return static_cast<const uint32_t*>(sectSizes->GetDataConst())[31];
}

}  // namespace Data
}  // namespace EventSys
