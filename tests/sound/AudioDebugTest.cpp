// The sound system's debug switches: the five keyboard toggles in the audio
// mode, and the queries over the toggles and the "debug" attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "platform/input/KeyboardManager.h"
#include "sound/AudioDebug.h"
#include "support/KeyboardBindings.h"
#include "support/TestSound.h"

namespace {

using zyl::Audio::AudioDebug;
using K = KeyboardManager;

// Checks the two ways a debug print can be switched on: a flag toggled from the keyboard, and a
// field of the "debug" attribute collection. The flags live in the AudioDebug part of the sound
// system, so each test makes a TestSound and reaches them through it. The first test calls the
// functions bound to the keys, and the second loads a small vault and asks the static queries,
// which join both sources.
TEST(AudioDebug, FiveKeysOfTheAudioModeEachToggleTheirFlag)
{
    TestSound sound;
    // Binds the keys, so it has to come before the mappings are looked up.
    AudioDebug::Initialize();
    const struct {
        K::eKey key;
        const char* label;
        // A pointer to member lets one loop read a different flag for each key.
        bool AudioDebug::*flag;
    } keys[] = {{K::eKey_S, "Print Splicer Info", &AudioDebug::mbPrintSplicerSfxInfo},
                {K::eKey_A, "Print Car Attachment Info", &AudioDebug::mbPrintCarAttachment},
                {K::eKey_E, "Print Engine Info", &AudioDebug::mbPrintEngineInfo},
                {K::eKey_R, "Print Reverb Info", &AudioDebug::mbPrintReverbInfo},
                {K::eKey_V, "Print voice statistics Info", &AudioDebug::mbPrintVoiceStatsInfo}};
    AudioDebug& debug = *sound;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.label);
        // The binding is fetched and called directly, so no key press has to be simulated.
        const sKeyboardMapping* mapping = KeyboardBinding(K::eKeyboardMode_Audio, k.key);
        ASSERT_NE(mapping, nullptr);
        EXPECT_STREQ(mapping->desc, k.label);
        EXPECT_FALSE(debug.*k.flag);
        // The function returns the flag's new value: true on the first call, false on the second.
        EXPECT_TRUE(mapping->func());
        EXPECT_TRUE(debug.*k.flag);
        EXPECT_FALSE(mapping->func());
        EXPECT_FALSE(debug.*k.flag);
    }
    EXPECT_FALSE(K::IsEventSet(K::eKey_V, K::eKeyboardMode_Normal)) << "only in the audio mode";
}

TEST(AudioDebug, AQueryIsOnWhenItsAttributeOrItsFlagIs)
{
    // Three fields are true and one is false; the other queries have no field at all.
    const std::string json = R"({"vaults": [{"name": "db", "database": true, "classes": ["audiosystem"],
        "collections": [{"class": "audiosystem", "name": "debug",
                         "fields": {"PrintEngineInfo": true, "PrintTrannyInfo": true, "PrintReverbInfo": false,
                                    "PrintWorldObjectInfo": true}}]}]})";
    std::vector<unsigned char> pack;
    std::string error;
    ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(json, pack, error)) << error;
    Attrib::Vault* db = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", pack.data(), static_cast<unsigned>(pack.size()));
    ASSERT_NE(db, nullptr);
    // The vault already holds a true PrintEngineInfo, but without a sound system the query does
    // not get to it.
    EXPECT_FALSE(AudioDebug::PrintEngineInfo()) << "no sound system, no attributes";
    {
        TestSound sound;
        AudioDebug& debug = *sound;
        EXPECT_TRUE(AudioDebug::PrintEngineInfo());
        EXPECT_TRUE(AudioDebug::PrintTrannyInfo());
        EXPECT_TRUE(AudioDebug::PrintWorldObjectInfo());
        EXPECT_FALSE(AudioDebug::PrintReverbInfo());
        EXPECT_FALSE(AudioDebug::PrintVoiceStatsInfo()) << "a missing key reads false";
        EXPECT_FALSE(AudioDebug::PrintRoadNoiseInfo());
        EXPECT_FALSE(AudioDebug::PrintFeSoundMappingInfo());
        EXPECT_FALSE(AudioDebug::PrintInteractiveMusicState());
        // A flag alone is enough, whether the field is false, as for reverb, or absent, as for
        // voice statistics.
        debug.mbPrintReverbInfo = true;
        debug.mbPrintVoiceStatsInfo = true;
        EXPECT_TRUE(AudioDebug::PrintReverbInfo());
        EXPECT_TRUE(AudioDebug::PrintVoiceStatsInfo());
        // Turning the flag off does not silence a query whose attribute is on.
        debug.mbPrintEngineInfo = false;
        EXPECT_TRUE(AudioDebug::PrintEngineInfo()) << "the attribute alone";
        EXPECT_EQ(&debug.GetDebugAttrib(), &debug.GetDebugAttrib()) << "opened once and kept";
    }
    // Unloaded only after the block has destroyed the sound system, which keeps the debug
    // attributes open.
    VaultTest::UnloadVault("db", db, true);
}

}  // namespace
