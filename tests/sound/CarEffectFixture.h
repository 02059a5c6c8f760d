// A player car's sound state with the attributes of the gear-shift, turbo,
// skid and road-noise sounds, a mixer exchange block, and every sound
// project's interfaces subscribed, so generated effects get registry
// instances. An effect the sound module still plays has a second reference.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "../audio/TrelTestSupport.h"
#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "lib/TrelImageWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "sound/gen/ControlInterfaceTable.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/EventQueues.h"
#include "support/TestSound.h"

namespace careffects {

inline const char* const kVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["engineaudio", "shiftpattern", "turbosfx", "skidaudio", "simsurface"],
  "collections": [
    {"class": "engineaudio", "name": "engine",
     "fields": {"SweetenerVolume": 32767, "SweetenerCarClass": 3, "WhineVol": 20000}},
    {"class": "shiftpattern", "name": "shift", "fields": {"UpShiftVolume": 32767, "DownShiftVolume": 16000}},
    {"class": "turbosfx", "name": "default"},
    {"class": "turbosfx", "name": "turbo",
     "fields": {"SpoolVolume": 30000, "LargeBlowoffVolume": 30000, "SmallBlowoffVolume": 10000,
                "MaxSpoolCharge": 10.0, "SpoolDecay": 0.2}},
    {"class": "skidaudio", "name": "skid", "fields": {"BrakeSlipScale": 0.5}},
    {"class": "simsurface", "name": "road", "fields": {"RoadNoiseLoop": 5}},
    {"class": "simsurface", "name": "kerb",
     "fields": {"RoadNoiseLoop": 1, "RoadNoiseArriveTransition": 0, "RoadNoiseLeaveTransition": 1}},
    {"class": "simsurface", "name": "grass",
     "fields": {"RoadNoiseLoop": 0, "RoadNoiseArriveTransition": 4}},
    {"class": "simsurface", "name": "metal", "fields": {"RoadNoiseLoop": 7}}
  ]}]})";

inline Attrib::Collection* Coll(unsigned int classKey, const char* name)
{
    return Attrib::FindCollection(classKey, Attrib::StringHash32(name));
}

struct CarEffectFixture : trel_test::TrelFixture {
    // Controllers made with the fixture post to the event queues.
    static void SetUpTestSuite() { EnsureEventQueues(); }
    void SetUp() override
    {
        TrelFixture::SetUp();
        // Handles live in static storage: every test resolves them afresh.
        for (uint32_t i = 0; i < Trel::gNumControlInterfaces; ++i) {
            Trel::gControlInterfaces[i].handle->mpPrivate = nullptr;
            Trel::gControlInterfaces[i].handle->mKey = Trel::RESULT_ERR_HANDLEEXPIRED;
        }
        for (uint32_t i = 0; i < Trel::gNumControlProjects; ++i)
            Subscribe(TrelImageWriter::FromProject(Trel::gControlProjects[i].name).Write());
        std::string error;
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(kVault, mPack, error)) << error;
        mDb = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        std::memset(inputs, 0, sizeof inputs);
        std::memset(outputs, 0, sizeof outputs);
        io.SetDMixInputPtr(inputs);
        io.SetDMixOutputPtr(outputs);
        state.m_eStateType = eMM_PLAYERCAR;
        state.m_pCar = &car;
        state.mEngineInfo = Attrib::Gen::engineaudio(Coll(Attrib::Gen::engineaudio::ClassKey(), "engine"), 0);
        state.mShiftInfo = Attrib::Gen::shiftpattern(Coll(Attrib::Gen::shiftpattern::ClassKey(), "shift"), 0);
        state.mTurboInfo = Attrib::Gen::turbosfx(Coll(Attrib::Gen::turbosfx::ClassKey(), "turbo"), 0);
    }
    void TearDown() override
    {
        state.m_pCar = nullptr;
        state.mEngineInfo = Attrib::Gen::engineaudio();
        state.mShiftInfo = Attrib::Gen::shiftpattern();
        state.mTurboInfo = Attrib::Gen::turbosfx();
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
        TrelFixture::TearDown();
    }
    // Mixer output i: 15-bit volumes and 16-bit azimuths share a word per pair.
    void Output(int i, int value)
    {
        unsigned& word = reinterpret_cast<unsigned&>(outputs[i / 2]);
        const unsigned shift = (i & 1) ? 16u : 0u;
        word = (word & ~(0xFFFFu << shift)) | (static_cast<unsigned>(value) & 0xFFFFu) << shift;
    }
    // The sound module still plays the effect (a second reference), or has let it go.
    static void Sounding(Trel::ClassWrapper* fx, bool playing)
    {
        ASSERT_NE(fx, nullptr);
        ASSERT_NE(fx->mpClass, nullptr);
        fx->mpClass->mRefCount = playing ? 2 : 1;
    }
    template <typename Object>
    void Bind(Object& object)
    {
        object.SetupSFX(&state);
        object.m_pDMixIO = &io;
    }

    std::vector<unsigned char> mPack;
    Attrib::Vault* mDb = nullptr;
    TestSound sound;
    int inputs[16];
    int outputs[16];
    Morvex::DMixIO io;
    ZubTunerCar state;
    Zub_CarState car{nullptr, Sound::CONTEXT_PLAYER, 10, false, nullptr};
};

}  // namespace careffects
