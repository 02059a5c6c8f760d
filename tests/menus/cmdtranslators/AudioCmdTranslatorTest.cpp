// The "FEAudio" script object: sound names through the mapping (first row
// wins, disabled rows are silent), volumes in tenths without a clamp, and the
// music tracks' switches as integers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "database/DALManager.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "menus/cmdtranslators/AudioCmdTranslator.h"
#include "sound/music/MusicTracksManager.h"
#include "support/FytIntegrationScope.h"
#include "support/ScopedFEProfiles.h"

namespace {

// The last row differs from the first two only in case, so a lookup that ignored case would answer
// 4 for "click" instead of 7. That row also leaves out its volume, and the second "CLICK" row is
// enabled, so only the row order keeps it from being chosen.
const char* const kSounds = R"({"vaults": [{"name": "sounds", "database": true, "classes": ["frontend_sfx"],
  "collections": [{"class": "frontend_sfx", "key": "0xF4C2C50A", "fields": {"fe_sound": [
    {"name": "CLICK", "id": 4, "volume": 0.5}, {"name": "CLICK", "id": 9, "volume": 1.0},
    {"name": "HUSH", "id": 6, "enabled": false}, {"name": "click", "id": 7}]}}]}]})";

class AudioCmdTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override { gTheDALManager.Reset(); }
    void TearDown() override
    {
        // The vault is unloaded while the database pointer is still the test's own, and only then
        // is the earlier pointer put back. mDb stays null in tests that don't load sounds.
        if (mDb != nullptr) VaultTest::UnloadVault("sounds", mDb, true);
        // The flag is separate from mDb because loading can fail after the swap, and because the
        // saved pointer may itself be null.
        if (mSwapped) Attrib::Database::sThis = mOtherDb;
        MusicTracksManager::Get() = MusicTracksManager();
        gTheDALManager.Reset();
    }
    // A failed ASSERT here leaves only this helper, so the calling test still runs on.
    void LoadSounds()
    {
        std::string error;
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(kSounds, mPack, error)) << error;
        mOtherDb = Attrib::Database::sThis;
        mSwapped = true;
        Attrib::Database::sThis = nullptr;
        mDb = LoadAttributeVaultFromPack("SOUNDS.BIN", "sounds", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
    }
    // The number of non-null arguments picks the probe, so b needs a as well. Answers come back as
    // text, which is why numbers are compared with strings such as "2".
    static std::string Call(const char* method, FytValue* a = nullptr, FytValue* b = nullptr)
    {
        if (b != nullptr) return FytProbe("invoke2", FytText("FEAudio"), FytText(method), a, b);
        if (a != nullptr) return FytProbe("invoke1", FytText("FEAudio"), FytText(method), a);
        return FytProbe("invoke0", FytText("FEAudio"), FytText(method));
    }
    static FytValue* Int(int n) { return FytValueFactory::CreateInteger(n); }

    ScopedFEProfiles mProfiles;
    FytIntegrationScope mUi{"feaudio"};
    // The bytes outlive the loaded vault: TearDown unloads it before the fixture's members are
    // destroyed.
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    Attrib::Database* mOtherDb = nullptr;
    bool mSwapped = false;
};

TEST_F(AudioCmdTranslatorTest, ASoundNameUsesItsFirstEnabledRow)
{
    EXPECT_EQ(AudioCmdTranslator::GetSoundInfo("CLICK").soundId, -1) << "no mapping loaded";
    LoadSounds();
    // "click" shows that a row without a volume plays at 1.0. "HUSH", whose only row is disabled,
    // answers exactly like the unknown "NONE": id -1 and volume 0.
    const struct {
        const char* name;
        int id;
        float volume;
    } cases[] = {{"CLICK", 4, 0.5f}, {"click", 7, 1.0f}, {"HUSH", -1, 0.0f}, {"NONE", -1, 0.0f}};
    for (const auto& c : cases) {
        const zyl::Audio::FeSoundInfo info = AudioCmdTranslator::GetSoundInfo(c.name);
        EXPECT_EQ(info.soundId, c.id) << c.name;
        EXPECT_FLOAT_EQ(info.volume, c.volume) << c.name;
    }
}

TEST_F(AudioCmdTranslatorTest, IntegerVolumesAreTenthsAndUnclamped)
{
    // The integer is divided by ten, so 7 gives 0.7 and 15 gives 1.5, above full volume.
    const struct {
        const char* method;
        int option;
    } setters[] = {{"SetMusicVolumeInt", 5011}, {"SetSFXVolumeInt", 5013}, {"SetVoiceVolumeInt", 5007}};
    for (const auto& s : setters) {
        Call(s.method, Int(7));
        EXPECT_FLOAT_EQ(AudioCmdTranslator::GetVolume(s.option), 0.7f) << s.method;
        Call(s.method, Int(15));
        EXPECT_FLOAT_EQ(AudioCmdTranslator::GetVolume(s.option), 1.5f) << s.method;
    }
    Call("SetSFXVolume", FytValueFactory::CreateFloat(0.25f));
    EXPECT_FLOAT_EQ(AudioCmdTranslator::GetVolume(5013), 0.25f);
    EXPECT_EQ(Call("GetSFXVolume"), "0.250000");
    EXPECT_FLOAT_EQ(AudioCmdTranslator::GetVolume(5011), 1.5f) << "each option is its own";
}

TEST_F(AudioCmdTranslatorTest, TracksAreSwitchedByIndexAndAnsweredAsIntegers)
{
    // Static, so the text still exists when TearDown replaces the track list after the test body
    // has ended.
    static char title[] = "Night Drive";
    MusicTracksManager& tracks = MusicTracksManager::Get();
    tracks.AddTrack("first", "First", 1.0f, true);
    tracks.AddTrack("second", title, 1.0f, true);
    EXPECT_EQ(Call("GetNumSoundtracks"), "2");
    EXPECT_EQ(Call("GetSoundtrackEnabled", Int(1)), "1");
    Call("SetSoundtrackEnabled", Int(1), FytValueFactory::CreateBoolean(false));
    // Indexes count from zero, so index 1 is the second track added.
    EXPECT_FALSE(tracks.mTracks[1].IsEnable);
    EXPECT_EQ(Call("GetSoundtrackEnabled", Int(1)), "0") << "an integer, not false";
    // Indexes from the movie outside the list touch nothing.
    Call("SetSoundtrackEnabled", Int(30), FytValueFactory::CreateBoolean(false));
    Call("SetSoundtrackEnabled", Int(-1), FytValueFactory::CreateBoolean(false));
    EXPECT_TRUE(tracks.mTracks[0].IsEnable);
    // For an index outside the list the switch reads 0, the same as a disabled track; only the
    // name tells them apart, by being undefined.
    EXPECT_EQ(Call("GetSoundtrackEnabled", Int(5)), "0");
    EXPECT_EQ(Call("GetSoundtrackName", Int(5)), "undefined");
}

}  // namespace
