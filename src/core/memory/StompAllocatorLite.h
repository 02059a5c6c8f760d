// Stomp-detecting heap: every block carries a guard word in front and behind,
// checked on free, size query and validation; freed blocks are zero-filled.
#pragma once

#include "core/memory/cCHeap.h"

namespace xcore {

constexpr u32 kStompAllocatorLiteCheckValueHead = 0xbaadf00d;
constexpr u32 kStompAllocatorLiteCheckValueTail = 0xdecafbad;

class StompAllocatorLite : public cCHeap {
public:
    struct MemInfoTail {
        u32 checkValue;
    };
    // Sits in front of the caller's data.
    struct MemInfoHead {
        MemInfoTail* tail;
        u32 checkvalue;
    };
    // Guard words added to the rounded request.
    static constexpr u32 kGuardSize = sizeof(MemInfoHead) + sizeof(MemInfoTail);

    StompAllocatorLite(const char* name, void* base, u32 size);

    void* MallocAligned(u32 size, u32 align, u32 alignOffset, u32 flags, MemCategoryID category) override;
    void Free(void* block) override;
    u32 GetBlockSize(const void* p, bool usable) override;
    const char* GetName() const override { return mName; }
    bool Validate(const void* block) override;
    bool ValidateHeap() override;

protected:
    static MemInfoTail* GetTail(const MemInfoHead* head) { return head->tail; }
    // Stops the program when either guard word of the block is damaged.
    static void CheckMemory(const MemInfoHead* head);

    char mName[kMaxNameLength + 1];
};

static_assert(sizeof(StompAllocatorLite::MemInfoHead) == 8, "the caller's data starts 8 bytes into the block");
static_assert(StompAllocatorLite::kGuardSize == 12, "a block is 12 bytes larger than the rounded request");

}  // namespace xcore
