// The chase tuning records of the AI tests, in a vault of their own beside
// the test racer's: cars with and without a ram factor, and a pursuit level
// with its ram aggressiveness, speed-reaction delay and NOS hold distance.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"

struct ChaseTuning {
    static constexpr float kRamFactor = 2.0f;
    static constexpr float kAggressiveness = 0.5f;
    static constexpr float kSpeedReactionDelay = 0.5f;
    static constexpr float kNOSHoldDistance = 30.0f;

    ChaseTuning()
    {
        VaultWriter::VaultBuilder vault("chase");
        vault.AddClass("pvehicle");
        vault.AddClass("pursuitlevels");
        EXPECT_TRUE(vault.AddCollection("pvehicle", "rammer")->SetFloat("AIRamFactor", kRamFactor));
        EXPECT_TRUE(vault.AddCollection("pvehicle", "unusable_rammer")->SetFloat("AIRamFactor", 0.0f));
        vault.AddCollection("pvehicle", "plain_car");
        VaultWriter::CollectionBuilder* level = vault.AddCollection("pursuitlevels", "hard_level");
        EXPECT_TRUE(level->SetFloat("RamAggressiveness", kAggressiveness));
        EXPECT_TRUE(level->SetFloat("SpeedReactionDelay", kSpeedReactionDelay));
        EXPECT_TRUE(level->SetFloat("NOSHoldDistance", kNOSHoldDistance));
        mPack = VaultWriter::BuildVaultPack({&vault});
        mVault = LoadAttributeVaultFromPack("CHASE.BIN", "chase", mPack.data(), static_cast<unsigned int>(mPack.size()));
        EXPECT_NE(mVault, nullptr);
    }
    ~ChaseTuning()
    {
        if (mVault != nullptr) VaultTest::UnloadVault("chase", mVault, false);
    }
    ChaseTuning(const ChaseTuning&) = delete;
    ChaseTuning& operator=(const ChaseTuning&) = delete;

    std::vector<uint8_t> mPack;
    Attrib::Vault* mVault = nullptr;
};
