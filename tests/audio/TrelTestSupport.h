// A fresh control-interface registry on a counting heap, and images made by
// the writer, kept alive while the registry uses them in place.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <vector>

#include "lib/TrelImageWriter.h"
#include "audio/trel/Trel.h"
#include "core/qx/QxAllocator.h"

namespace trel_test {

struct CountingHeap : Qx::Allocator::ICoreAllocator {
    int live = 0;
    int failAt = -1;  // the allocation to refuse, counted from 0
    int count = 0;
    void* Alloc(size_t size, const char*, unsigned) override
    {
        if (count++ == failAt) return nullptr;
        ++live;
        return std::malloc(size);
    }
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned, unsigned) override { return Alloc(size, name, flags); }
    void Free(void* p, size_t) override
    {
        --live;
        std::free(p);
    }
};

struct TrelFixture : ::testing::Test {
    void SetUp() override
    {
        Trel::System::HostReset();
        ASSERT_EQ(Trel::System::SetAllocator(&heap), Trel::RESULT_OK);
        ASSERT_EQ(Trel::System::Init(), Trel::RESULT_OK);
    }
    void TearDown() override { Trel::System::HostReset(); }

    // Subscribes an image of the given interfaces; it lives as long as the fixture.
    void* Subscribe(int16_t systemCrc, std::vector<TrelImageWriter::Entry> entries)
    {
        TrelImageWriter w;
        w.systemCrc = systemCrc;
        w.entries = std::move(entries);
        return Subscribe(w.Write());
    }
    void* Subscribe(const std::vector<unsigned char>& bytes)
    {
        std::vector<uint32_t>& image = images.emplace_back((bytes.size() + 3) / 4);
        std::memcpy(image.data(), bytes.data(), bytes.size());
        EXPECT_EQ(Trel::System::Subscribe(image.data(), uint32_t(bytes.size()), "test image"), Trel::RESULT_OK);
        return image.data();
    }

    CountingHeap heap;
    std::list<std::vector<uint32_t>> images;
};

}  // namespace trel_test
