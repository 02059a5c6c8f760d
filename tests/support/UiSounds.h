// Menu and HUD sounds as the sound module hears them, for any subsystem's
// tests: a fresh control-interface registry with the front-end sound project
// subscribed and a listener on each of its sample classes, the sound
// system's menu players made, and a HUD sound object registered with them at
// fixed mixer volumes. Made after the test's sound system (TestSound) and
// gone before it; it takes the players down with it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "attrib/Database.h"
#include "attrib/VaultTestSupport.h"
#include "audio/trel/Trel.h"
#include "core/qx/QxAllocator.h"
#include "lib/TrelImageWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "sound/ZubSound.h"
#include "sound/carsfx/SFXObj_FEHUD.h"
#include "sound/gen/ControlInterfaces.h"
#include "sound/sfxctl/SFXCTL.h"
#include "support/EventQueues.h"

namespace uisound {

// Which of the sound module's classes a sound was started through.
enum Path { COMMON, FRONT_END, PERSISTENT, COPS_ROBBERS };

struct Heard {
    Path path;
    int id;
    int volume;
    bool operator==(const Heard& o) const { return path == o.path && id == o.id && volume == o.volume; }
};
inline std::ostream& operator<<(std::ostream& os, const Heard& h)
{
    static const char* const kPaths[] = {"common", "front end", "persistent", "cops and robbers"};
    return os << kPaths[h.path] << " " << h.id << " at " << h.volume;
}

class Listener {
public:
    // The HUD object's mixer outputs: 1 common, 2 front end, 3 cops and robbers, 4 radar.
    static constexpr int kCommonVolume = 20000;
    static constexpr int kFrontEndVolume = 16000;
    static constexpr int kCopsRobbersVolume = 12000;
    static constexpr int kRadarVolume = 8000;

    explicit Listener(bool registerHud = true) : mSound(g_pZubSound)
    {
        Trel::System::HostReset();
        EXPECT_EQ(Trel::System::SetAllocator(&mHeap), Trel::RESULT_OK);
        EXPECT_EQ(Trel::System::Init(), Trel::RESULT_OK);
        const std::vector<unsigned char> bytes = TrelImageWriter::FromProject("FE_QUMS").Write();
        mImage.resize((bytes.size() + 3) / 4);
        std::memcpy(mImage.data(), bytes.data(), bytes.size());
        EXPECT_EQ(Trel::System::Subscribe(mImage.data(), uint32_t(bytes.size()), "front end"), Trel::RESULT_OK);
        EXPECT_GE(Trel::CacheHandlesFE_QUMS(), 0);
        Listen(COMMON, &Trel::PlayCommonSampleId);
        Listen(FRONT_END, &Trel::PlayFrontEndSampleId);
        Listen(PERSISTENT, &Trel::PlayFrontEndPersistentId);
        Listen(COPS_ROBBERS, &Trel::PlayCopsRobbersSampleId);

        SetOutput(1, kCommonVolume);
        SetOutput(2, kFrontEndVolume);
        SetOutput(3, kCopsRobbersVolume);
        SetOutput(4, kRadarVolume);
        mIo.SetDMixOutputPtr(mOutputs);
        mHud = static_cast<SFXObj_FEHUD*>(SFXObj_FEHUD::CreateObject(0));
        mHud->objectID = SndTypeId(eMM_MAIN, 6);
        mHud->m_pDMixIO = &mIo;
        EnsureEventQueues();  // the common player subscribes to the sound port
        if (mSound != nullptr) mSound->zyl::Audio::AudioUi::Init();
        if (registerHud) RegisterHud();
    }
    ~Listener()
    {
        ZubSound* current = g_pZubSound;
        g_pZubSound = mSound;
        delete mHud;  // it unregisters itself
        if (mSound != nullptr) mSound->zyl::Audio::AudioUi::Destroy();
        g_pZubSound = current;
        // Every export goes, the class with the collection.
        if (mMapping != nullptr) VaultTest::UnloadVault("uisounds", mMapping, true);
        if (mMappingMadeDatabase) Attrib::Database::sThis = mSavedDatabase;
        Trel::System::HostReset();
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The HUD object's data is ready: it registers with the sound system.
    void RegisterHud() { mHud->InitSFX(); }
    SFXObj_FEHUD& Hud() { return *mHud; }

    // The id of the last sound heard, UISND_NONE before any.
    int LastId() const { return heard.empty() ? UISND_NONE : heard.back().id; }

    // Loads the front-end sound mapping with these rows (JSON objects of
    // "name", "id", "enabled" and "volume"), beside the test's attributes,
    // until the listener goes.
    void MapStrings(const std::string& rows)
    {
        mMappingMadeDatabase = Attrib::Database::sThis == nullptr;
        mSavedDatabase = Attrib::Database::sThis;
        const std::string json = std::string(R"({"vaults": [{"name": "uisounds", "database": )") +
                                 (mMappingMadeDatabase ? "true" : "false") +
                                 R"(, "classes": ["frontend_sfx"], "collections": [{"class": "frontend_sfx", "key": "0xC831160A",
                                    "fields": {"QumsSoundMapping": [)" +
                                 rows + "]}}]}]}";
        std::vector<uint8_t> pack;
        std::string error;
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(json, pack, error)) << error;
        mPack = pack;
        mMapping = LoadAttributeVaultFromPack("UISOUNDS.BIN", "uisounds", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mMapping, nullptr);
    }

    std::vector<Heard> heard;

private:
    struct Heap : Qx::Allocator::ICoreAllocator {
        void* Alloc(size_t size, const char*, unsigned) override { return std::malloc(size); }
        void* Alloc(size_t size, const char* name, unsigned flags, unsigned, unsigned) override
        {
            return Alloc(size, name, flags);
        }
        void Free(void* p, size_t) override { std::free(p); }
    };
    struct Ear {
        Listener* owner;
        Path path;
        Trel::ClassHandle handle;
        Trel::ClassConstructorClient client;
    };

    void Listen(Path path, const Trel::InterfaceId* id)
    {
        Ear& ear = mEars[path];
        ear.owner = this;
        ear.path = path;
        ear.client = {{}, Started, &ear};
        EXPECT_EQ(ear.handle.Set(id), Trel::RESULT_OK) << id->pString;
        EXPECT_EQ(Trel::Class::SubscribeConstructorFast(&ear.handle, &ear.client), Trel::RESULT_OK) << id->pString;
    }
    // Every one of these classes starts with its id and volume.
    static void Started(Trel::Class*, void* data, void* self)
    {
        const int32_t* fields = static_cast<const int32_t*>(data);
        Ear& ear = *static_cast<Ear*>(self);
        ear.owner->heard.push_back({ear.path, fields[0], fields[1]});
    }
    void SetOutput(int n, int value)
    {
        uint32_t& w = reinterpret_cast<uint32_t&>(mOutputs[n / 2]);
        w = n & 1 ? (w & 0xFFFFu) | uint32_t(value) << 16 : (w & 0xFFFF0000u) | uint32_t(value);
    }

    ZubSound* mSound;
    Heap mHeap;
    std::vector<uint32_t> mImage;
    Ear mEars[4] = {};
    int mOutputs[Morvex::DMixIO::kSlots] = {};
    Morvex::DMixIO mIo;
    SFXObj_FEHUD* mHud = nullptr;
    std::vector<uint8_t> mPack;
    Attrib::Vault* mMapping = nullptr;
    bool mMappingMadeDatabase = false;
    Attrib::Database* mSavedDatabase = nullptr;
};

}  // namespace uisound
