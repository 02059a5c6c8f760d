// Pipe data: checking and resolving an image, tag searches, sorting and the walk.
#include "events/EventSysPipe.h"

#include <algorithm>
#include "core/Korb.hpp"

namespace EventSys {
namespace Pipe {

namespace {

// Loads and searches trees made of 16-byte group and data records. Deserialize has ImageCheck
// follow the self-relative offsets through the raw image first, and only after that may
// ResolveOffsets replace them with addresses in place. GetArray and GetDataConst accept both
// forms, so searches and the walk work before or after resolving. The binary searches need
// ascending tags, a state recorded in the kDataSorted flag.
inline uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Bounds of one image while it is checked.
struct ImageCheck {
    uintptr_t base;
    uint32_t size;
    uint32_t budget;  // records that may still be visited
    const char* error = nullptr;

    // The arguments are 64-bit so that a signed 32-bit offset added to a position cannot wrap
    // round and appear to be inside.
    bool Inside(int64_t offset, int64_t length) const { return offset >= 0 && length >= 0 && offset + length <= size; }

    bool Group(int64_t at, int depth)
    {
        if (depth > 32 || budget == 0)
            return Fail("groups nest too deep");
        --budget;
        if (!Inside(at, 16) || (at & 3) != 0)
            return Fail("group record outside the image");
        const Pipe::Group* g = reinterpret_cast<const Pipe::Group*>(base + at);
        if (!g->IsEmbedded())
            return Fail("group location is not an offset");
        const int64_t count = int64_t(g->GroupCount()) + g->fDataCount;
        // A group's offset is signed and counts records, not bytes: a group at byte 32 with offset
        // -1 has its array at byte 16.
        const int64_t array = at + 16 * int64_t(int32_t(g->fOffset));
        if (count > size / 16 || !Inside(array, 16 * count))
            return Fail("group records outside the image");
        for (uint32_t i = 0; i < g->GroupCount(); ++i)
            if (!Group(array + 16 * int64_t(i), depth + 1))
                return false;
        for (uint32_t i = 0; i < g->fDataCount; ++i) {
            const int64_t d = array + 16 * (int64_t(g->GroupCount()) + i);
            const Data* data = reinterpret_cast<const Data*>(base + d);
            if (!data->IsEmbedded())
                return Fail("data location is not an offset");
            // A payload offset counts bytes from the item's own record, unlike the group offset
            // above.
            if (!Inside(d + int32_t(data->fOffset), data->DataSize()))
                return Fail("data payload outside the image");
        }
        return true;
    }
    bool Fail(const char* text)
    {
        error = text;
        return false;
    }
};

}  // namespace

const void* Data::GetDataConst() const
{
    // The offset is relative to this record's address, so a copy of an embedded record placed
    // elsewhere would lead to the wrong bytes.
    if (IsEmbedded())
        return reinterpret_cast<const unsigned char*>(this) + int32_t(fOffset);
    return reinterpret_cast<const void*>(uintptr_t(fOffset));
}

const void* Group::GetArray() const
{
    if (IsEmbedded())
        return reinterpret_cast<const unsigned char*>(this) + 16 * int32_t(fOffset);
    return reinterpret_cast<const void*>(uintptr_t(fOffset));
}

Group* Group::ConstCast() const
{
    return (fFlags & kAllocated) != 0 ? const_cast<Group*>(this) : nullptr;
}

void Group::ResolveOffsets()
{
    // The address must be taken while the embedded flag is still set; with the flag cleared first,
    // GetArray would read the offset as an address. The items below keep the same order.
    fOffset = uint32_t(Address(GetArray()));
    fFlags &= ~kEmbedded;
    Group* children = const_cast<Group*>(GetGroup(0));
    for (uint32_t i = 0; i < GroupCount(); ++i)
        children[i].ResolveOffsets();
    Data* data = const_cast<Data*>(DataBegin());
    for (uint32_t i = 0; i < fDataCount; ++i) {
        data[i].fOffset = uint32_t(Address(data[i].GetDataConst()));
        data[i].fFlags &= ~kEmbedded;
    }
}

const Group* Group::Deserialize(void* image, uint32_t size, bool resolve)
{
    // The budget is the number of records that fit, so 160 bytes allow 10 group visits. Together
    // with the depth limit it ends the check when offsets lead back to a group already visited.
    ImageCheck check{Address(image), size, size / 16};
    if (image == nullptr || !check.Group(0, 0)) {
        bReleasePrintf("EventSys::Pipe: image rejected: %s\n", check.error ? check.error : "no image");
        return nullptr;
    }
    Group* root = static_cast<Group*>(image);
    if (resolve)
        root->ResolveOffsets();
    return root;
}

uint32_t SearchTagArray(const void* records, uint32_t count, uint32_t key, uint32_t* foundTag)
{
    const uint32_t* words = static_cast<const uint32_t*>(records);
    uint32_t lo = 0, hi = count;
    while (lo < hi) {
        // The tag is the first of four words in both record kinds, hence the step of 4. Equal tags
        // move hi down, which finds the first of them: for key 20 in 10, 20, 20, 30, mid is 2,
        // then 1, then 0, and the result is 1.
        const uint32_t mid = lo + (hi - lo) / 2;
        if (words[4 * mid] < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    *foundTag = lo < count ? words[4 * lo] : 0;
    return lo;
}

const Data* Group::DataLocateTag(uint32_t tag) const
{
    const Data* begin = DataBegin();
    if (IsDataSorted()) {
        uint32_t found = 0;
        const uint32_t i = SearchTagArray(begin, fDataCount, tag, &found);
        // The index test is needed because a search past the end also reports tag 0, which would
        // match a search for 0.
        return (i < fDataCount && found == tag) ? begin + i : DataEnd();
    }
    for (const Data* d = begin; d != DataEnd(); ++d)
        if (d->fTag == tag)
            return d;
    return DataEnd();
}

const Data* Group::DataLocateFirst(uint32_t type, uint32_t first, uint32_t last) const
{
    const bool fDataSorted = IsDataSorted();
    bAssert(fDataSorted);
    const Data* begin = DataBegin();
    uint32_t found = 0;
    if (first == 0xFFFFFFFFu) {
        const uint32_t i = SearchTagArray(begin, fDataCount, type, &found);
        return (i < fDataCount && found == type) ? begin + i : DataEnd();
    }
    // The key joins the type's upper half with the lowest index wanted. For indexes 3 to 5, a
    // first hit with index 4 is returned, while a first hit with index 7 gives DataEnd().
    const uint32_t i = SearchTagArray(begin, fDataCount, (type & 0xFFFF0000u) | (first & 0xFFFFu), &found);
    if (i < fDataCount && begin[i].IsIndexed() && begin[i].Type() == type && (found & 0xFFFFu) <= last)
        return begin + i;
    return DataEnd();
}

uint32_t Group::DataCountType(uint32_t type) const
{
    uint32_t count = 0;
    for (const Data* d = DataBegin(); d != DataEnd(); ++d)
        count += d->Type() == type;
    return count;
}

void Group::GroupSort()
{
    bAssert(ConstCast() != 0);
    if ((fFlags & kGroupSorted) == 0) {
        Group* children = const_cast<Group*>(GetGroup(0));
        std::stable_sort(children, children + GroupCount(), [](const Group& a, const Group& b) { return a.fTag < b.fTag; });
        fFlags |= kGroupSorted;
    }
}

void Group::DataSort()
{
    bAssert(ConstCast() != 0);
    if (!IsDataSorted()) {
        Data* data = const_cast<Data*>(DataBegin());
        // A stable sort keeps items with equal tags in their order, so DataLocateTag finds the
        // same item before and after sorting.
        std::stable_sort(data, data + fDataCount, [](const Data& a, const Data& b) { return a.fTag < b.fTag; });
        fFlags |= kDataSorted;
    }
}

void Group::ProcessBreadthFirst(Processor& processor) const
{
    // Each child is walked to its full depth before the next one starts. A false result ends the
    // work on this group alone: EndGroup still runs, and the parent goes on with its other
    // children.
    bool go = processor.StartGroup(this);
    for (const Data* d = DataBegin(); go && d != DataEnd(); ++d) {
        if (processor.mSkipData)
            break;
        go = processor.ProcessData(this, d);
    }
    // Cleared here so that a skip applies to one group and does not carry over to the children.
    processor.mSkipData = false;
    for (uint32_t i = 0; go && i < GroupCount(); ++i) {
        if (processor.mSkipGroups)
            break;
        GetGroup(i)->ProcessBreadthFirst(processor);
    }
    processor.mSkipGroups = false;
    processor.EndGroup(this);
}

bool GroupRecursiveSort::StartGroup(const Group* group)
{
    // This runs before the walk reads the children, so they are visited in sorted order. Groups
    // that are not allocated give null and keep their order.
    if (Group* g = group->ConstCast()) {
        g->GroupSort();
        g->DataSort();
    }
    return true;
}

}  // namespace Pipe
}  // namespace EventSys
