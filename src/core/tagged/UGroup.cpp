// Tagged data groups: offset resolution against the image's parts, tag searches, sorting and the tree walk.
#include "core/tagged/UGroup.h"

#include <cstdlib>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"

// An image comes from a file on the disc: damage found in it stops the game
// as a data error naming the file being loaded.
#define UGROUP_DATA_CHECK(condition, ...)                              \
    do {                                                               \
        if (!(condition)) bDataError(nullptr, nullptr, __VA_ARGS__);   \
    } while (0)

// ---- resolution -----------------------------------------------------------------

int UGroupResolverData::FindPart(const void* address, u64 bytes) const
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(address);
    for (u32 i = 0; i < fNumParts; ++i) {
        const uintptr_t base = reinterpret_cast<uintptr_t>(fPointers[i]);
        // The range must lie inside a single part. The a >= base test keeps the subtraction from
        // wrapping, and the sum is in 64 bits. A range of zero bytes may sit exactly at a part's
        // end.
        if (a >= base && static_cast<u64>(a - base) + bytes <= fSizes[i]) return static_cast<int>(i);
    }
    return -1;
}

u64 UGroupResolverData::VirtualPosition(const void* address, u64 bytes) const
{
    const int part = FindPart(address, bytes);
    UGROUP_DATA_CHECK(part >= 0, "Tagged group: %u bytes at a place outside the image", static_cast<u32>(bytes));
    // Positions count through the parts as if they lay end to end: with parts of 64 and 32 bytes,
    // byte 16 of the second is position 80.
    u64 position = static_cast<u64>(static_cast<const char*>(address) - static_cast<const char*>(fPointers[part]));
    for (int i = 0; i < part; ++i) position += fSizes[i];
    return position;
}

void UGroupResolverData::ClaimRecords(const void* records, u32 count) const
{
    // Without a record map there is no claiming; a count of 0 has no slot to mark.
    if (fRecordMap == nullptr || count == 0) return;
    const u64 position = VirtualPosition(records, 16ull * count);
    UGROUP_DATA_CHECK(position % 16 == 0, "Tagged group: records at %u are off the 16-byte slots",
               static_cast<u32>(position));
    for (u64 slot = position / 16; slot < position / 16 + count; ++slot) {
        // One bit stands for one 16-byte record: position 528 is slot 33, which is bit 1 of word
        // 1.
        u32& word = fRecordMap[slot / 32];
        const u32 bit = 1u << (slot % 32);
        UGROUP_DATA_CHECK((word & bit) == 0,
                   "Tagged group: the record at %u is reached twice (a loop in the tree, or arrays sharing records)",
                   static_cast<u32>(slot * 16));
        word |= bit;
    }
}

void UGroupResolverData::CheckPayload(const void* payload, u32 bytes) const
{
    if (fRecordMap == nullptr || payload == nullptr || bytes == 0) return;
    const u64 position = VirtualPosition(payload, bytes);
    // Slots touched only in part count as well: 20 bytes at position 40 cover bytes 40 to 59,
    // hence slots 2 and 3.
    const u64 first = position / 16, last = (position + bytes - 1) / 16;
    for (u64 slot = first; slot <= last;) {
        // Whole words of the map at once where the range allows.
        if (slot % 32 == 0 && last - slot >= 31) {
            // Any set bit in the word is a record under the payload. For slots 32 to 70, word 1 is
            // tested at once and 64 to 70 one by one.
            UGROUP_DATA_CHECK(fRecordMap[slot / 32] == 0, "Tagged group: a payload at %u covers group records",
                       static_cast<u32>(position));
            slot += 32;
        } else {
            UGROUP_DATA_CHECK((fRecordMap[slot / 32] & (1u << (slot % 32))) == 0,
                       "Tagged group: a payload at %u covers group records", static_cast<u32>(position));
            ++slot;
        }
    }
}

void* UGroupResolverData::ConvertOffsetToPointer(const void* record, s32 offset, void* oldPointer) const
{
    if (fDeltaAddress != 0) {
        // Relocation ignores the offset and moves the old pointer by the delta; a null pointer
        // stays null.
        return oldPointer ? reinterpret_cast<char*>(oldPointer) + fDeltaAddress : nullptr;
    }
    s64 position = reinterpret_cast<const char*>(record) - static_cast<const char*>(fPointers[0]);
    position += offset;
    u32 part = 0;
    while (part + 1 < fNumParts && position >= static_cast<s64>(fSizes[part])) {
        position -= fSizes[part];
        ++part;
    }
    return static_cast<char*>(fPointers[part]) + position;
}

void* UGroupResolverData::ConvertChecked(const void* record, s32 offset, u32 scale, void* oldPointer,
                                         u64 bytes) const
{
    // On relocation the moved pointer is checked against the image at its new place, with the full
    // byte count.
    if (fDeltaAddress != 0) {
        void* moved = ConvertOffsetToPointer(record, 0, oldPointer);
        UGROUP_DATA_CHECK(moved == nullptr || FindPart(moved, bytes) >= 0,
                   "Tagged group: a relocated pointer leaves the image (%u bytes)", static_cast<u32>(bytes));
        return moved;
    }
    // The record's place in the virtual image, from whichever part holds it;
    // for records of part 0 this is its distance from part 0's base.
    const int recordPart = FindPart(record, 16);
    UGROUP_DATA_CHECK(recordPart >= 0, "Tagged group: a record lies outside the image");
    s64 position = reinterpret_cast<const char*>(record) - static_cast<const char*>(fPointers[recordPart]);
    for (int i = 0; i < recordPart; ++i) position += fSizes[i];
    // Offsets count from the record itself, in units of scale: 1 for payloads, 16 for record
    // arrays. A record at 16 with offset 5 and scale 16 gives 96, which with a first part of 64
    // bytes is byte 32 of the second. The 64-bit arithmetic keeps the product from overflowing.
    position += static_cast<s64>(offset) * scale;
    UGROUP_DATA_CHECK(position >= 0, "Tagged group: offset %d points before the image", offset);
    u32 part = 0;
    // A position equal to a part's size belongs to the start of the next part; only the last part
    // can keep it, and then the check below lets through zero bytes only.
    while (part + 1 < fNumParts && position >= static_cast<s64>(fSizes[part])) {
        position -= fSizes[part];
        ++part;
    }
    // The cast to unsigned relies on the check for a negative position above. A range that
    // straddles two parts is refused, since parts need not be neighbours in memory.
    UGROUP_DATA_CHECK(static_cast<u64>(position) + bytes <= fSizes[part],
               "Tagged group: offset %d with %u bytes runs past part %u of %u bytes", offset,
               static_cast<u32>(bytes), part, fSizes[part]);
    return static_cast<char*>(fPointers[part]) + position;
}

// A fresh image holds offsets; a record met without one is either an empty
// one with no array or a sign that the tree loops back on itself.
static bool UGroupNeedsConversion(bool embedded, void* pointer, u64 bytes, u32 delta)
{
    if (delta != 0 || embedded) return true;
    UGROUP_DATA_CHECK(pointer == nullptr && bytes == 0,
               "Tagged group: a record of a fresh image is already resolved (a loop in the tree?)");
    return false;
}

void UData::ResolveOffsets(UGroupResolverData* resolver)
{
    if (!UGroupNeedsConversion(fEmbedded, fEmbedded ? nullptr : fPointer, fSize, resolver->fDeltaAddress)) return;
    // fEmbedded tells whether the record still holds an offset or already a pointer, so both
    // values are picked before the flag is cleared.
    const s32 offset = fEmbedded ? fOffset : 0;
    void* old = fEmbedded ? nullptr : fPointer;
    fPointer = resolver->ConvertChecked(this, offset, 1, old, fSize);
    fEmbedded = 0;
}

void UGroup::ResolveOffsets(UGroupResolverData* resolver)
{
    // Child groups and data records share one array of 16-byte records, groups first: 3 groups and
    // 2 data records take 80 bytes, with the data starting at byte 48.
    const u64 bytes = 16ull * (static_cast<u64>(fGroupCount) + fDataCount);
    if (!UGroupNeedsConversion(fEmbedded, fEmbedded ? nullptr : fPointer, bytes, resolver->fDeltaAddress)) return;
    const s32 offset = fEmbedded ? fOffset : 0;
    void* old = fEmbedded ? nullptr : fPointer;
    fPointer = resolver->ConvertChecked(this, offset, 16, old, bytes);
    fEmbedded = 0;
    if (fPointer == nullptr) {
        // A null array is accepted only for a group with no records.
        UGROUP_DATA_CHECK(bytes == 0, "Tagged group: a group with records has no array");
        return;
    }
    // The array is claimed before the descent. A loop in the tree then meets a claimed slot and
    // stops, and the depth of the recursion is bounded by the number of slots.
    resolver->ClaimRecords(fPointer, fGroupCount + fDataCount);
    UGroup* groups = static_cast<UGroup*>(fPointer);
    for (u32 i = 0; i < fGroupCount; ++i) groups[i].ResolveOffsets(resolver);
    UData* data = reinterpret_cast<UData*>(groups + fGroupCount);
    for (u32 i = 0; i < fDataCount; ++i) data[i].ResolveOffsets(resolver);
}

// Every payload of a resolved tree, checked against the claimed records.
static void UGroupCheckPayloads(const UGroup* group, const UGroupResolverData* resolver)
{
    // DataBegin and GroupBegin need an array, so a group without one ends the descent.
    if (group->GetArray() == nullptr) return;
    for (const UData* d = group->DataBegin(); d != group->DataEnd(); ++d)
        resolver->CheckPayload(d->GetDataConst(), d->fSize);
    for (const UGroup* g = group->GroupBegin(); g != group->GroupEnd(); ++g) UGroupCheckPayloads(g, resolver);
}

UGroup* UGroup::Deserialize(u32 parts, const u32* sizes, void* const* pointers, u32 delta)
{
    UGROUP_DATA_CHECK(parts > 0 && sizes[0] >= sizeof(UGroup), "Tagged group: the image is too small for its root");
    UGroupResolverData resolver;
    resolver.fNumParts = parts;
    resolver.fSizes = sizes;
    resolver.fPointers = pointers;
    resolver.fDeltaAddress = delta;
    // The image comes from a file: every record must belong to one array
    // only, or the walks below could loop or sort one array's records into
    // another, and no payload may cover records, as resolvers write there.
    u64 slots = 0;
    // Each part is rounded up to whole slots, so 40 bytes count as 3. Positions add up the
    // unrounded sizes and thus cannot reach past the map.
    for (u32 i = 0; i < parts; ++i) slots += (sizes[i] + 15) / 16;
    const u32 words = static_cast<u32>((slots + 31) / 32);
    // Frees the map when Deserialize is left; the map and the resolver pointing at it serve this
    // one call.
    struct MapOwner {
        u32* map;
        ~MapOwner() { delete[] map; }
    } owner = {new (kMemCategory_System, "UGroup record map", MEM_TEMP) u32[words]};
    bAssertMsg(owner.map != nullptr, "Tagged group: no memory to check an image of %u slots",
               static_cast<u32>(slots));
    // The array new leaves the words unset, and a stray bit would pass for a claimed record.
    for (u32 i = 0; i < words; ++i) owner.map[i] = 0;
    resolver.fRecordMap = owner.map;
    UGroup* root = static_cast<UGroup*>(pointers[0]);
    // No array contains the root, so it is claimed by hand; otherwise an array laid over it would
    // go unnoticed.
    resolver.ClaimRecords(root, 1);
    root->ResolveOffsets(&resolver);
    // Payloads are checked only after the whole tree is resolved, because a record claimed later
    // could still lie under a payload checked earlier.
    UGroupCheckPayloads(root, &resolver);
    return root;
}

// ---- searches ---------------------------------------------------------------------

// Lower bound of `tag` over n records sorted by tag (unsigned): the first
// equal record, else the first larger one, else the end.
static const TagStruct* SearchTagArray(const TagStruct* first, u32 n, u32 tag)
{
    // In tags 3, 5, 5, 9 a search for 5 lands on the third record and steps back to the second; a
    // search for 6 ends on the 9. Stepping back may stop at first, because everything before it
    // has a smaller tag.
    while (n > 0) {
        const u32 half = n / 2;
        const TagStruct* middle = first + half;
        if (middle->tag > tag) {
            n = half;
        } else if (middle->tag < tag) {
            first = middle + 1;
            n = n - half - 1;
        } else {
            while (middle > first && (middle - 1)->tag == tag) --middle;
            return middle;
        }
    }
    return first;
}

// First record with the tag, by halving when sorted, else in order; the end when none.
static const TagStruct* LocateTag(const TagStruct* first, u32 n, bool sorted, u32 tag)
{
    const TagStruct* end = first + n;
    if (sorted) {
        const TagStruct* hit = SearchTagArray(first, n, tag);
        // The lower bound may be the end or a record with a larger tag, so the end is ruled out
        // before the tag is read.
        return (hit != end && hit->tag == tag) ? hit : end;
    }
    for (const TagStruct* r = first; r != end; ++r) {
        if (r->tag == tag) return r;
    }
    return end;
}

const UGroup* UGroup::GroupLocateTag(u32 tag) const
{
    // A group without an array gives null, while a tag that is not there gives GroupEnd; callers
    // have to allow for both.
    if (GetArray() == nullptr) return nullptr;
    const TagStruct* first = reinterpret_cast<const TagStruct*>(GroupBegin());
    return reinterpret_cast<const UGroup*>(LocateTag(first, fGroupCount, fGroupSorted, tag));
}

const UData* UGroup::DataLocateTag(u32 tag) const
{
    if (GetArray() == nullptr) return nullptr;
    const TagStruct* first = reinterpret_cast<const TagStruct*>(DataBegin());
    return reinterpret_cast<const UData*>(LocateTag(first, fDataCount, fDataSorted, tag));
}

const UGroup* UGroup::GroupLocateFirst(u32 type, u32 index, u32 last) const
{
    // The groups must already be in tag order, as both branches search by halving.
    if (GetArray() == nullptr) return nullptr;
    const TagStruct* first = reinterpret_cast<const TagStruct*>(GroupBegin());
    const UGroup* end = GroupEnd();
    if (index == UTAG_ANY_INDEX) {
        const UGroup* hit = reinterpret_cast<const UGroup*>(SearchTagArray(first, fGroupCount, type));
        return (hit != end && hit->fTag == type) ? hit : end;
    }
    // The low half of a tag is its index. The search gives the smallest index not below the one
    // asked for: with index 2 and last 9, a group with index 5 is returned when 2 to 4 are absent;
    // with last 4 the result is the end.
    const u32 key = (type & 0xFFFF0000u) | (index & 0xFFFFu);
    const UGroup* hit = reinterpret_cast<const UGroup*>(SearchTagArray(first, fGroupCount, key));
    if (hit != end && hit->Type() == type && (hit->fTag & 0xFFFFu) <= last) return hit;
    return end;
}

int UGroup::GroupCountType(u32 type) const
{
    int count = 0;
    if (GetArray() == nullptr) return 0;
    // Looks at each child group in turn, so the count does not depend on the sorted flag.
    for (const UGroup* g = GroupBegin(); g != GroupEnd(); ++g) count += g->Type() == type;
    return count;
}

int UGroup::DataCountType(u32 type) const
{
    int count = 0;
    if (GetArray() == nullptr) return 0;
    for (const UData* d = DataBegin(); d != DataEnd(); ++d) count += d->Type() == type;
    return count;
}

// ---- sorting -----------------------------------------------------------------------

static int GroupCompare(const void* a, const void* b)
{
    const u32 ta = static_cast<const UGroup*>(a)->fTag, tb = static_cast<const UGroup*>(b)->fTag;
    return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

static int DataCompare(const void* a, const void* b)
{
    const u32 ta = static_cast<const UData*>(a)->fTag, tb = static_cast<const UData*>(b)->fTag;
    return ta < tb ? -1 : (ta > tb ? 1 : 0);
}

void UGroup::GroupSort()
{
    // Sort only after the offsets are resolved: an offset counts from its record's own place, so
    // moving the record would make it point elsewhere, while a resolved pointer moves along
    // unharmed. Pointers to the records themselves go stale, and qsort promises no order among
    // equal tags.
    if (fGroupSorted) return;
    if (fGroupCount >= 2) qsort(const_cast<UGroup*>(GroupBegin()), fGroupCount, sizeof(UGroup), GroupCompare);
    fGroupSorted = 1;
}

void UGroup::DataSort()
{
    if (fDataSorted) return;
    if (fDataCount >= 2) qsort(const_cast<UData*>(DataBegin()), fDataCount, sizeof(UData), DataCompare);
    // From here on DataLocateTag searches by halving, so a later change to a tag must keep the
    // order or clear the flag.
    fDataSorted = 1;
}

bool UGroupRecursiveSort::StartGroup(const UGroup* group)
{
    if (UGroup* g = group->ConstCast()) {
        // Runs before the walk reads the child array, so the children are visited in their new
        // order. Only the arrays below this group are rearranged; the group itself stays put.
        g->GroupSort();
        g->DataSort();
    }
    return true;
}

// ---- the walk ----------------------------------------------------------------------

bool UGroup::Processor::StartGroup(const UGroup*) { return true; }
// True lets the walk go on. False ends this group's data and leaves out its child groups, but the
// groups beside it are still visited.
bool UGroup::Processor::ProcessData(const UGroup*, const UData*) { return true; }
void UGroup::Processor::EndGroup(const UGroup*) {}

void UGroup::ProcessBreadthFirst(Processor* processor) const
{
    bool r = processor->StartGroup(this);
    const UData* data = fDataCount ? DataBegin() : nullptr;
    u32 done = 0;
    while (r) {
        // Tested before each record, so a request made in StartGroup skips all the data and one
        // made in ProcessData skips the rest.
        if (processor->mSkipData) break;
        if (done == fDataCount) break;
        r = processor->ProcessData(this, data + done);
        ++done;
    }
    // Both skip requests concern this group only: they are cleared here even
    // when there was nothing left to skip, so they never reach the next group.
    processor->mSkipData = false;
    if (r && !processor->mSkipGroups) {
        // Each child's whole subtree is finished before the next child starts.
        for (u32 i = 0; i < fGroupCount; ++i) GroupBegin()[i].ProcessBreadthFirst(processor);
    }
    processor->mSkipGroups = false;
    // Reached however the group was cut short, so each StartGroup is paired with an EndGroup.
    processor->EndGroup(this);
}
