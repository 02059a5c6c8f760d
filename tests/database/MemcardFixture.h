// A memory-card manager over small savables of our own: text savables of one
// number, binary savables of a few bytes, and a profiles entry with a fixed
// body size, so that entries built with one set of savables can be loaded
// with another.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/crypto/DigitalSig.h"
#include "core/script/VeldScript.h"
#include "database/MemcardSavable.h"
#include "database/memcard/WiiMemcardManager.h"

namespace memcard_test {

class NumberSavable : public IMemcardSavable {
public:
    char* SaveData(char* buffer, char* end) override { return WriteIntToBuffer(value, buffer, end); }
    void LoadData(VeldScript* script) override
    {
        if (script->IsAnotherArgument()) value = script->GetNextArgumentInt();
    }
    int value = 0;
};

class BytesSavable : public IBinaryMemcardSavable {
public:
    explicit BytesSavable(int size = 24) : bytes(static_cast<size_t>(size), 0) {}
    unsigned int GetSizeOfSaveData() override { return static_cast<unsigned int>(bytes.size()) + kRecordHeaderSize; }
    char* SaveData(char* buffer, char* end) override
    {
        EXPECT_LE(static_cast<long>(bytes.size()), end - buffer);
        std::memcpy(buffer, bytes.data(), bytes.size());
        return buffer + bytes.size();
    }
    char* LoadData(char* buffer, char*) override
    {
        std::memcpy(bytes.data(), buffer, bytes.size());
        return buffer + bytes.size();
    }
    using IBinaryMemcardSavable::LoadData;
    void Fill(char c) { std::fill(bytes.begin(), bytes.end(), c); }
    std::vector<char> bytes;
};

// The profiles entry has room for 2048 bytes whatever is registered,
// unless the test saves the game's own profiles.
class TestCard : public WiiMemcardManager {
public:
    static constexpr unsigned int kProfilesBody = 2048;
    unsigned int GetSaveSize(eSaveType type) override
    {
        return type == SAVETYPE_PROFILES && fixedProfiles ? kProfilesBody : MemcardManager::GetSaveSize(type);
    }
    bool fixedProfiles = true;
};

// Signs a body again after a test changed it.
inline void Resign(char* body, unsigned int size)
{
    DigitalSig sig;
    sig.Calculate(body + 16, static_cast<int>(size - 16));
    std::memcpy(body, sig.mBytes, 16);
}

class MemcardEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemcardManager::ClearSavables();
        card.mCarStableVersionNumber = 0x11223344u;
        card.mRaceDBVersionNumber = 0x55667788u;
    }
    void TearDown() override { MemcardManager::ClearSavables(); }

    void Register()
    {
        alpha.RegisterForSave("Alpha", SAVETYPE_PROFILES, 0);
        beta.RegisterForSave("Beta", SAVETYPE_PROFILES, 0);
        block.RegisterForSave("Block", SAVETYPE_PROFILES, 0);
    }
    void SetValues(int a, int b, char c)
    {
        alpha.value = a;
        beta.value = b;
        block.Fill(c);
    }
    void Build()
    {
        card.mOperationSaveType = SAVETYPE_PROFILES;
        card.InitSaveData(SAVETYPE_PROFILES, 0);
    }
    eVersionCheckState Load()
    {
        card.mOperationSaveType = SAVETYPE_PROFILES;
        return card.LoadSaveData(SAVETYPE_PROFILES, 0);
    }
    char* Body() { return card.mpSaveBuffer; }

    TestCard card;
    NumberSavable alpha, beta;
    BytesSavable block;
};

}  // namespace memcard_test
