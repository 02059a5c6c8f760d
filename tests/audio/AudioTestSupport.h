// An allocator that can refuse its n-th allocation and remembers what it
// gave, and a fixture with a fresh audio system on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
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
    std::mutex lock;

    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 8, 0); }
    void* Alloc(size_t size, const char* name, unsigned flags, unsigned align, unsigned) override
    {
        // Streams allocate and free on the disc thread too.
        std::lock_guard<std::mutex> hold(lock);
        made.push_back({name ? name : "", size, align, flags});
        if (count++ == failAt) return nullptr;
        const size_t a = align < sizeof(void*) ? sizeof(void*) : align;
        void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
        live[p] = size;
        return p;
    }
    void Free(void* p, size_t) override
    {
        std::lock_guard<std::mutex> hold(lock);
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

// An audio system mixing at 32000 Hz; the voices still active at the end
// are released before the mixer goes.
struct MixingSystem : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        system->SetSampleRate(32000.0f);
        mixer = std::make_unique<qv::audio::core::Mixer>(system);
        ASSERT_TRUE(mixer->IsValid());
    }
    void TearDown() override
    {
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        mixer.reset();
        AudioSystem::TearDown();
    }
    // An empty block lays out the mixer's sample buffers.
    void LayOutSampleBuffers()
    {
        qv::audio::core::MixerExecuteParams empty{1.0, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, 0, 0};
        mixer->Execute(&empty);
    }

    // One frame: commands, the timers before the mixer, one block at `time`.
    void Frame()
    {
        system->ExecuteCommands();
        system->mTimerManager.ExecuteTimers(qv::audio::core::TIMERSTAGE_BEFOREMIXER);
        qv::audio::core::MixerExecuteParams p{time, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels,
                                              system->mNumActiveVoices, 0};
        mixer->Execute(&p);
        time += 256.0 / 32000.0;
    }

    std::unique_ptr<qv::audio::core::Mixer> mixer;
    double time = 1.0;  // the mix time of the next frame's block
};
