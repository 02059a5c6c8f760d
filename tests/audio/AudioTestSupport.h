// An allocator that can refuse its n-th allocation and remembers what it
// gave, and a fixture with a fresh audio system on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "audio/core/System.h"
#include "audio/hal/WiiHal.h"
#include "host/ax/AXHost.h"

struct AudioTestAllocator : Qx::Allocator::ICoreAllocator {
    struct Block {
        std::string name;
        size_t size;
        unsigned align;
        unsigned flags;
    };
    int failAt = -1;  // the allocation to refuse, counted from 0
    int count = 0;
    std::vector<Block> made;  // every allocation asked for, in order
    std::map<void*, size_t> live;

    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 8, 0); }
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned align, unsigned) override
    {
        made.push_back({name ? name : "", size, align, flags});
        if (count++ == failAt) return nullptr;
        const size_t a = align < sizeof(void*) ? sizeof(void*) : align;
        void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
        live[p] = size;
        return p;
    }
    void Free(void* p, size_t) override
    {
        EXPECT_EQ(live.erase(p), 1u) << "freed twice or never allocated";
        std::free(p);
    }
};

struct AudioSystem : ::testing::Test {
    static constexpr uint32_t kCommandBufferSize = 524288;

    void SetUp() override
    {
        AXHostReset();
        AXInit();
        system = qv::audio::core::System::CreateInstance(&allocator, kCommandBufferSize);
        ASSERT_NE(system, nullptr);
    }
    void TearDown() override
    {
        qv::audio::core::System::DestroyInstance();
        EXPECT_TRUE(allocator.live.empty()) << allocator.live.size() << " blocks left";
        AXHostReset();
    }

    AudioTestAllocator allocator;
    qv::audio::core::System* system = nullptr;
};
