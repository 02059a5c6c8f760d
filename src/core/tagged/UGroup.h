// Tagged data groups: 16-byte group and data records with offsets resolved in place, searches by tag, tree walks.
#pragma once

#include "core/CoreTypes.h"

// Tags are four-character codes, first character in the most significant
// byte. An indexed tag keeps two characters and a 16-bit index; its type is
// the high half with two blanks as the low half.
constexpr u32 UTAG_INDEX_BLANKS = 0x2020;
constexpr u32 UTAG_ANY_INDEX = 0xFFFFFFFFu;

// The common view of group and data records for searching by tag.
struct TagStruct {
    u32 tag;
    u32 data[3];
};
static_assert(sizeof(TagStruct) == 16);

class UGroup;

// The parts of one image and what a resolution does to them: a first
// resolution (delta 0) turns offsets into pointers, a relocation moves the
// pointers by fDeltaAddress.
struct UGroupResolverData {
    u32 fNumParts;
    const u32* fSizes;      // byte size of each part
    void* const* fPointers; // base address of each part
    u32 fDeltaAddress;
    // While a resolution runs: one bit per 16-byte slot of the virtual image,
    // set for each record an array holds.
    u32* fRecordMap = nullptr;

    // The address `offset` bytes from `record` in the virtual image the parts
    // make (part 0 first), or with a nonzero delta the old pointer moved by it.
    void* ConvertOffsetToPointer(const void* record, s32 offset, void* oldPointer) const;
    // As above for an array or payload of `bytes` bytes (`scale` bytes per
    // offset unit); halts with a message when it does not lie inside a part.
    void* ConvertChecked(const void* record, s32 offset, u32 scale, void* oldPointer, u64 bytes) const;

    // Claims the `count` records at `records` for one array; halts with a
    // message when they are off the 16-byte slots or were claimed before (a
    // loop in the tree, or two arrays sharing records).
    void ClaimRecords(const void* records, u32 count) const;
    // Halts with a message when the `bytes` payload bytes at `payload` cover
    // a claimed record, as resolvers write into payloads.
    void CheckPayload(const void* payload, u32 bytes) const;

private:
    // Index of the part holding [address, address + bytes), or -1.
    int FindPart(const void* address, u64 bytes) const;
    // Distance of an address inside the image from the start of the virtual image.
    u64 VirtualPosition(const void* address, u64 bytes) const;
};

// One data record: a typed payload of fCount elements.
// Word 1 is laid out by the i386 ABI, first bit-field in the least
// significant bits: fSize in bits 0-23 up to fIndexed in bit 31.
struct UData {
    u32 fTag;
    u32 fSize : 24;
    u32 fSection : 5;
    u32 fAllocated : 1;
    u32 fEmbedded : 1;
    u32 fIndexed : 1;
    u32 fCount;
    union {
        void* fPointer;
        s32 fOffset;  // bytes from this record while embedded
    };

    u32 Type() const { return fIndexed ? ((fTag & 0xFFFF0000u) | UTAG_INDEX_BLANKS) : fTag; }
    const void* GetDataConst() const
    {
        return fEmbedded ? static_cast<const void*>(reinterpret_cast<const char*>(this) + fOffset) : fPointer;
    }
    void ResolveOffsets(UGroupResolverData* resolver);
};
static_assert(sizeof(UData) == 16);

// One group record: fGroupCount child groups then fDataCount data records in
// one array of 16-byte records.
class UGroup {
public:
    u32 fTag;
    u32 fGroupCount : 27;
    u32 fGroupSorted : 1;
    u32 fDataSorted : 1;
    u32 fAllocated : 1;
    u32 fEmbedded : 1;
    u32 fIndexed : 1;
    u32 fDataCount;
    union {
        void* fPointer;
        s32 fOffset;  // 16-byte units from this record while embedded
    };

    // Walks a group tree; the defaults visit everything.
    class Processor {
    public:
        bool mSkipData = false;    // set to stop visiting the current group's data
        bool mSkipGroups = false;  // set to keep the walk out of the current group's children

        virtual bool StartGroup(const UGroup* group);
        virtual bool ProcessData(const UGroup* group, const UData* data);
        virtual void EndGroup(const UGroup* group);
        virtual ~Processor() {}
    };

    const void* GetArray() const
    {
        return fEmbedded ? static_cast<const void*>(reinterpret_cast<const char*>(this) + 16 * fOffset) : fPointer;
    }
    const UGroup* GroupBegin() const { return static_cast<const UGroup*>(GetArray()); }
    const UGroup* GroupEnd() const { return GroupBegin() + fGroupCount; }
    const UData* DataBegin() const { return reinterpret_cast<const UData*>(GroupEnd()); }
    const UData* DataEnd() const { return DataBegin() + fDataCount; }

    u32 Type() const { return fIndexed ? ((fTag & 0xFFFF0000u) | UTAG_INDEX_BLANKS) : fTag; }
    // This group as modifiable when it may be changed in place, else null.
    UGroup* ConstCast() const { return fAllocated ? const_cast<UGroup*>(this) : nullptr; }

    // First child group (data record) with the tag, or the end; null when the
    // array is null.
    const UGroup* GroupLocateTag(u32 tag) const;
    const UData* DataLocateTag(u32 tag) const;
    // First child group of the type with an index from `index` to `last`
    // (UTAG_ANY_INDEX: whose tag equals the type), or the end. Children must
    // be sorted by tag.
    const UGroup* GroupLocateFirst(u32 type, u32 index, u32 last) const;
    int GroupCountType(u32 type) const;
    int DataCountType(u32 type) const;

    void GroupSort();
    void DataSort();

    // Resolves the image made of `parts` parts with the root group at the
    // first part's base; returns the root.
    static UGroup* Deserialize(u32 parts, const u32* sizes, void* const* pointers, u32 delta);
    void ResolveOffsets(UGroupResolverData* resolver);

    void ProcessBreadthFirst(Processor* processor) const;
};
static_assert(sizeof(UGroup) == 16);

// Sorts every modifiable group of a tree as the walk reaches it.
class UGroupRecursiveSort : public UGroup::Processor {
public:
    bool StartGroup(const UGroup* group) override;
};
