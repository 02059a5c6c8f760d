// The demo disc's sample-player settings: the audio system's collection with
// both default kinds enabled and the kinds by custom player id.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "sound/voice/ZylSamplePlayerFactory.h"

namespace {

// Builds the vault pack in memory from the demo disc's JSON, loads it as the "db" vault, then
// reads it by two routes: directly through the generated audiosystem class, and through the
// factory's Initialize. A change to the number or order of these entries in the JSON has to be
// matched here.
TEST(AudioSystemAttrib, TheDemoCollectionEnablesBothDefaultsAndListsThePlayerKinds)
{
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/ATTRIBUTES.json");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<unsigned char> pack;
    std::string error;
    // Everything below reads the pack, so a failed build ends the test here and prints the
    // writer's own error text.
    ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(text.str(), pack, error)) << error;
    Attrib::Vault* db = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", pack.data(), static_cast<unsigned>(pack.size()));
    ASSERT_NE(db, nullptr);
    {
        // The inner block destroys the collection instances and the factory before UnloadVault
        // runs at the end, so none of them outlives the vault it reads.
        EXPECT_EQ(Attrib::Gen::audiosystem::ClassKey(), 0xD3C18F03u);
        const Attrib::Gen::audiosystem a(0x6E7284D8u, 0);
        ASSERT_TRUE(a.IsValid());
        EXPECT_TRUE(a.EnableDefaultHwVoice());
        EXPECT_TRUE(a.EnableDefaultSwVoice());
        EXPECT_EQ(a.DefaultHwVoice(), 0);
        EXPECT_EQ(a.DefaultSwVoice(), 0);
        // The counts use ASSERT because the indexed reads after them are in range only if they
        // hold: index 1 needs two entries, and index 2 below needs three.
        ASSERT_EQ(a.Num_HW_Voices(), 2u);
        EXPECT_EQ(a.HW_Voices(1).voiceType, eQumsHwVoiceType_OneChannel);
        EXPECT_EQ(a.HW_Voices(1).NumChannels, 1u);
        EXPECT_TRUE(a.HW_Voices(1).enable);
        ASSERT_EQ(a.Num_SW_Voices(), 3u);
        EXPECT_TRUE(a.SW_Voices(2).enable);  // the cop speech's player
        EXPECT_FALSE(a.SW_Voices(0).enable);

        // The sample-player factory reads the same settings.
        zyl::Audio::ZylSamplePlayerFactory factory;
        // Initialize takes no arguments, so the vault has to be loaded before this call; the
        // expected values are the ones read directly above.
        factory.Initialize();
        EXPECT_TRUE(factory.mbInitialized);
        EXPECT_TRUE(factory.mbEnableDefaultHwVoice);
        EXPECT_TRUE(factory.mbEnableDefaultSwVoice);
        EXPECT_EQ(factory.mDefaultHwVoice, 0);
        ASSERT_EQ(factory.mNumHwPlayerTypes, 2u);
        EXPECT_EQ(factory.mHwPlayerTypes[1].voiceType, eQumsHwVoiceType_OneChannel);
        ASSERT_EQ(factory.mNumSwPlayerTypes, 3u);
        EXPECT_TRUE(factory.mSwPlayerTypes[2].enable);
        EXPECT_FALSE(factory.mSwPlayerTypes[0].enable);

        // The sound data the asset manager loads: the ten event systems and the two splice banks.
        const Attrib::Gen::audiosystem assets(0x533B381Cu, 0);
        ASSERT_TRUE(assets.IsValid());
        ASSERT_EQ(assets.Num_EvtSys(), 10u);
        EXPECT_STREQ(assets.EvtSys(0).GetString(), "MAIN_QUMS.sys");
        ASSERT_EQ(assets.Num_SpliceBanks(), 2u);
        EXPECT_EQ(Attrib::Hash::audiosystem::key_SpliceBanks, 0x8B9BFDB3u);
        EXPECT_STREQ(assets.SpliceBanks(1).GetString(), "WHOOSH.SPL");

        // The sound system's debug prints: every switch present and off.
        const Attrib::Gen::audiosystem debug(Attrib::StringToKey("debug"), 0);
        ASSERT_TRUE(debug.IsValid());
        for (unsigned key : {Attrib::Hash::audiosystem::key_PrintEngineInfo, Attrib::Hash::audiosystem::key_PrintReverbInfo,
                             Attrib::Hash::audiosystem::key_PrintTrannyInfo,
                             Attrib::Hash::audiosystem::key_PrintFeSoundMapping,
                             Attrib::Hash::audiosystem::key_PrintInteractiveMusicState,
                             Attrib::Hash::audiosystem::key_PrintRoadNoiseInfo,
                             Attrib::Hash::audiosystem::key_PrintVoiceStatistics,
                             Attrib::Hash::audiosystem::key_PrintWorldObjectInfo,
                             Attrib::Hash::audiosystem::key_PrintCarAttachment}) {
            // Reads the raw attribute pointer because null tells a missing switch from one that is
            // present and false.
            const void* value = debug.GetAttributePointer(key, 0);
            // Has to stop the test on null, since the next line dereferences the pointer; the hex
            // key tells which switch failed.
            ASSERT_NE(value, nullptr) << std::hex << key;
            EXPECT_FALSE(*static_cast<const bool*>(value)) << std::hex << key;
        }
    }
    VaultTest::UnloadVault("db", db, true);
}

}  // namespace
