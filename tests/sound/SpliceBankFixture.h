// The game's splice manager over fake voices with one bank slot (0 unless
// given) loaded with `count` one-sample splices, and which of them a started
// splice plays.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../audio/SplicerTestSupport.h"
#include "lib/SpliceBankWriter.h"
#include "sound/ZylSpliceManager.h"

namespace splicebank {

struct FakeVoiceSpliceManager : zyl::Audio::Splicer::ZylSpliceManager {
    zyl::Audio::Splicer::SpliceVoiceFactory* GetVoiceFactory() override { return &factory; }
    splicertest::FakeFactory factory;
};

class LoadedSplices {
public:
    explicit LoadedSplices(int count, signed char slot = 0) : mCount(count), mSlot(slot)
    {
        mManager.Initialize();
        const SpliceBankSource src = splicertest::BankOfPriorities(std::vector<uint8_t>(count, 5));
        mBank = std::make_unique<splicertest::AlignedBank>(WriteSpliceBank(src));
        EXPECT_TRUE(mManager.LoadSpliceBank(mBank->p, slot, mBank->size));
    }
    ~LoadedSplices() { mManager.Destroy(); }
    LoadedSplices(const LoadedSplices&) = delete;
    LoadedSplices& operator=(const LoadedSplices&) = delete;

    // The index in the bank of the splice, -1 for none.
    int IndexOf(const zyl::Audio::Splicer::Splice* s)
    {
        for (int i = 0; s != nullptr && i < mCount; ++i)
            if (s->mpData == mManager.FindSplice(mSlot, i)) return i;
        return -1;
    }

    FakeVoiceSpliceManager mManager;

private:
    int mCount;
    signed char mSlot;
    std::unique_ptr<splicertest::AlignedBank> mBank;
};

}  // namespace splicebank
