// Pipe data: a loaded image of tagged groups and data items, resolved in place
// from self-relative offsets into pointers, with tag searches and a tree walk.
#pragma once

#include <cstdint>

namespace EventSys {
namespace Pipe {

// Four characters packed into a word, the first in the most significant byte.
constexpr uint32_t MakeTag(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d));
}

enum : uint32_t {
    kIndexed = 1u << 31,
    kEmbedded = 1u << 30,
    kAllocated = 1u << 29,
    kDataSorted = 1u << 28,
    kGroupSorted = 1u << 27,
    kGroupCountMask = (1u << 27) - 1,
    kDataSizeMask = (1u << 24) - 1,
};

// One data item: a tagged payload.
struct Data {
    uint32_t fTag;
    uint32_t fFlags;   // fIndexed, fEmbedded, fAllocated, 5-bit fSection, 24-bit fSize
    uint32_t fCount;   // elements in the payload
    uint32_t fOffset;  // byte offset from this record while embedded, else the payload's address

    bool IsIndexed() const { return (fFlags & kIndexed) != 0; }
    bool IsEmbedded() const { return (fFlags & kEmbedded) != 0; }
    uint32_t DataSize() const { return fFlags & kDataSizeMask; }
    // The tag, with the index of an indexed item replaced by two spaces.
    uint32_t Type() const { return IsIndexed() ? ((fTag & 0xFFFF0000u) | 0x2020u) : fTag; }
    const void* GetDataConst() const;
};
static_assert(sizeof(Data) == 16);

class Group;

// A visitor of a group tree.
class Processor {
public:
    virtual ~Processor() {}
    virtual bool StartGroup(const Group*) { return true; }
    virtual bool ProcessData(const Group*, const Data*) { return true; }
    virtual void EndGroup(const Group*) {}

    bool mSkipData = false;
    bool mSkipGroups = false;
};

// One group: child groups followed by data items in one record array.
class Group {
public:
    uint32_t fTag;
    uint32_t fFlags;      // fIndexed, fEmbedded, fAllocated, fDataSorted, fGroupSorted, 27-bit fGroupCount
    uint32_t fDataCount;
    uint32_t fOffset;     // records from this group while embedded, else the array's address

    uint32_t GroupCount() const { return fFlags & kGroupCountMask; }
    bool IsEmbedded() const { return (fFlags & kEmbedded) != 0; }
    bool IsDataSorted() const { return (fFlags & kDataSorted) != 0; }
    const void* GetArray() const;
    const Group* GetGroup(uint32_t i) const { return static_cast<const Group*>(GetArray()) + i; }
    const Data* DataBegin() const { return reinterpret_cast<const Data*>(GetGroup(GroupCount())); }
    const Data* DataEnd() const { return DataBegin() + fDataCount; }
    // The group itself when it was built at run time (mutable), else null.
    Group* ConstCast() const;

    // The first data item with exactly this tag, or DataEnd().
    const Data* DataLocateTag(uint32_t tag) const;
    // Sorted data only: with first 0xFFFFFFFF the first item tagged `type`;
    // otherwise the first indexed item of that type with an index in [first, last].
    const Data* DataLocateFirst(uint32_t type, uint32_t first, uint32_t last) const;
    uint32_t DataCountType(uint32_t type) const;
    void GroupSort();
    void DataSort();

    void ProcessBreadthFirst(Processor& processor) const;

    // The root group of an image of `size` bytes, resolved in place when asked.
    // Null, with a report, when the image's counts, offsets or sizes leave it.
    static const Group* Deserialize(void* image, uint32_t size, bool resolve);

private:
    void ResolveOffsets();
};
static_assert(sizeof(Group) == 16);

// Sorts every mutable group it visits.
class GroupRecursiveSort : public Processor {
public:
    bool StartGroup(const Group* group) override;
};

// Position of the first 16-byte record whose tag is not below `key` (the
// first of equal tags) among `count` sorted records; its tag, 0 past the end.
uint32_t SearchTagArray(const void* records, uint32_t count, uint32_t key, uint32_t* foundTag);

}  // namespace Pipe
}  // namespace EventSys
