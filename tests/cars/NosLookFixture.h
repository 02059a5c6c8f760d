// A small database of the nitrous look for the boost-trail and flame tests:
// the "default" nosfx, and the vehicles "plain" and "volt" (made from the
// electric template by way of "sparky").
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "support/DatabaseAside.h"

namespace CarFixture {

// The look's figures, each unlike the others so that a mixed-up field shows.
constexpr float kLookLife = 0.8f, kLookAlphaScale = 2.0f, kLookWobbleScale = 0.3f;
constexpr float kLookMarkStep = 0.125f, kLookSide1Step = 0.375f, kLookSide2Step = 0.5f;
constexpr float kLookBaseWidth = 0.3f, kLookWidthVariation = 0.1f;
constexpr unsigned int kLookFlameColour = 0x11223344u, kLookBoostColour = 0x55667788u;

class NosLookVault {
public:
    NosLookVault()
    {
        // The alpha falls to a quarter by half its life, then to nothing; the
        // wobble grows evenly.
        const std::string json = R"({"vaults": [{"name": "db", "database": true, "classes": ["nosfx", "pvehicle"],
            "collections": [
              {"class": "nosfx", "name": "default",
               "fields": {"AlphaCurve": {"xMin": 0.0, "xMax": 1.0, "yMin": 0.0, "yMax": 1.0,
                                         "knots": [[0.0, 1.0], [0.5, 0.25], [1.0, 0.0]]},
                          "WobbleCurve": {"xMin": 0.0, "xMax": 1.0, "yMin": 0.0, "yMax": 1.0,
                                          "knots": [[0.0, 0.0], [1.0, 1.0]]},
                          "SegmentLifeTime": 0.8, "AlphaScale": 2.0, "WobbleScale": 0.3,
                          "MarkVStep": 0.125, "Side1VStep": 0.375, "Side2VStep": 0.5,
                          "BaseWidth": 0.3, "WidthVariation": 0.1,
                          "FlameColour": "0x11223344", "BoostColour": "0x55667788"}},
              {"class": "pvehicle", "name": "plain"},
              {"class": "pvehicle", "name": "electric"},
              {"class": "pvehicle", "name": "sparky", "parent": "electric"},
              {"class": "pvehicle", "name": "volt", "parent": "sparky"}]}]})";
        std::vector<unsigned char> pack;
        std::string error;
        EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(json, pack, error)) << error;
        mVault = LoadAttributeVaultFromPack("NOSLOOK.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
        EXPECT_NE(mVault, nullptr);
    }
    ~NosLookVault()
    {
        if (mVault != nullptr) VaultTest::UnloadVault("db", mVault, true);
    }
    NosLookVault(const NosLookVault&) = delete;
    NosLookVault& operator=(const NosLookVault&) = delete;

private:
    DatabaseAside mAside;
    Attrib::Vault* mVault = nullptr;
};

}  // namespace CarFixture
