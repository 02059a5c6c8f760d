// The world of the cheap car sounds' tests: the sound root, a control
// registry with the environment project's classes and a stand-in sound
// module that takes (or refuses) their instances, the whoosh bank, one
// local player, and a car bound to an attached state.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "../audio/TrelTestSupport.h"
#include "sound/SndCamera.h"
#include "sound/ZubCarStates.h"
#include "sound/Zub_CarState.h"
#include "sound/gen/ControlInterfaceTable.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/TestSound.h"
#include "tests/sound/CarSoundFixture.h"
#include "tests/sound/SpliceBankFixture.h"

namespace cheapcar {

inline constexpr float kMetresPerSecondPerMph = 1.0f / 2.23699f;

// Plays every instance of the classes it listens to: it holds two references
// (its data and its end listeners) until it finishes one or is told to refuse.
struct FakeModule {
    struct Voice {
        Trel::Class* instance = nullptr;
        Trel::FunctionClient update = {};
        Trel::ClassDestructorClient gone = {};
        bool playing = false;
        int commits = 0;
    };
    void Listen(Trel::ClassHandle& handle, const Trel::InterfaceId& id)
    {
        ASSERT_EQ(handle.Set(&id), Trel::RESULT_OK);
        ASSERT_EQ(Trel::Class::SubscribeConstructorFast(&handle, &constructor.emplace_back(Client())), Trel::RESULT_OK);
    }
    Trel::ClassConstructorClient Client() { return {{}, &FakeModule::Created, this}; }
    static void Created(Trel::Class* instance, void*, void* self)
    {
        auto* module = static_cast<FakeModule*>(self);
        if (!module->take) return;
        Voice& v = module->voices.emplace_back();
        v.instance = instance;
        v.update = {{}, &FakeModule::Committed, &v};
        v.gone = {{}, &FakeModule::Released, &v};
        v.playing = true;
        instance->SubscribeMemberDataFast(&v.update);
        instance->SubscribeDestructorFast(&v.gone);
    }
    static void Committed(void*, void* self) { ++static_cast<Voice*>(self)->commits; }
    static void Released(Trel::Class*, void* self) { Stop(*static_cast<Voice*>(self)); }
    static void Stop(Voice& v)
    {
        if (!v.playing) return;
        v.playing = false;
        v.instance->UnsubscribeMemberDataFast(&v.update);
        v.instance->UnsubscribeDestructorFast(&v.gone);
    }
    // The newest voice finishes by itself: only its creator holds it.
    void FinishNewest()
    {
        ASSERT_FALSE(voices.empty());
        Stop(voices.back());
    }
    bool take = true;
    std::deque<Voice> voices;
    std::deque<Trel::ClassConstructorClient> constructor;
};

inline constexpr int kWhooshSplices = 100;

// A traffic car (engine 3, horn 5, passed as traffic) and a truck (horn 7,
// passed as a lamppost when crossed).
inline const char* const kCheapCarVault = R"({"vaults": [{"name": "db", "database": true, "classes": ["pvehicle"],
  "collections": [
    {"class": "pvehicle", "name": "traffic", "fields": {"TrafficEngineSfx": 3, "TrafficHornSfx": 5, "DriveByWooshType": 9}},
    {"class": "pvehicle", "name": "truck", "fields": {"TrafficHornSfx": 7, "DriveByWooshType": 2, "IsTruck": true}}
  ]}]})";

struct CheapCarTest : trel_test::TrelFixture {
    void SetUp() override
    {
        TrelFixture::SetUp();
        for (uint32_t i = 0; i < Trel::gNumControlInterfaces; ++i) Trel::gControlInterfaces[i].handle->mpPrivate = nullptr;
        Subscribe(TrelImageWriter::FromProject("ENVIRO_QUMS").Write());
        module.Listen(Trel::gFX_TRAFFICHandle, Trel::FX_TRAFFICId);
        module.Listen(Trel::gENV_STATICHandle, Trel::ENV_STATICId);
        module.Listen(Trel::gFX_TRUCK_FXHandle, Trel::FX_TRUCK_FXId);
        mSound->mpSpliceManager = &splices.mManager;
        mSound->mSoundRandomSeed = 1;
        std::memset(inputs, 0, sizeof inputs);
        std::memset(outputs, 0, sizeof outputs);
        io.SetDMixInputPtr(inputs);
        io.SetDMixOutputPtr(outputs);
        mSavedPlayers = SndCamera::NumPlayers;
        SndCamera::NumPlayers = 1;
        playerState.m_pCar = &player;
        SndCamera::m_PLayerCars[0] = &playerState;
        player.mMatrix.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
        car.mMatrix.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
        car.mSimUpdating = true;
        car.mAttributes = Attrib::Gen::pvehicle(Attrib::StringHash32("traffic"), 0);
        PlacePlayer(100.0f, 0.0f);
    }
    // The objects let their sounds go before the registry they live in.
    virtual void ReleaseObjects() = 0;
    void TearDown() override
    {
        ReleaseObjects();
        mSound->mpSpliceManager = nullptr;
        SndCamera::NumPlayers = mSavedPlayers;
        SndCamera::m_PLayerCars[0] = nullptr;
        SndCamera::m_v3WorldCarPos[0] = SndCamera::m_CurCamPos[0] = SndCamera::m_v3WorldCamVel[0] =
            bVector3(0.0f, 0.0f, 0.0f);
        TrelFixture::TearDown();
    }
    // Binds the object to the attached state of `car`.
    void Bind(SndBase& object, CSTATE_Base& state)
    {
        state.m_pCar = &car;
        state.bIsAttached = true;
        object.SetupSFX(&state);
        object.m_pDMixIO = &io;
    }
    void PlacePlayer(float x, float y)
    {
        player.mMatrix.v3 = bVector4(x, y, 0.0f, 1.0f);
        SndCamera::m_v3WorldCarPos[0] = SndCamera::m_CurCamPos[0] = bVector3(x, y, 0.0f);
    }
    // Mixer output n is the low half of word n / 2 when n is even.
    void SetOutput(int n, int value)
    {
        uint32_t& w = reinterpret_cast<uint32_t&>(outputs[n / 2]);
        w = n & 1 ? (w & 0xFFFFu) | uint32_t(value) << 16 : (w & 0xFFFF0000u) | uint32_t(value);
    }

    carsound::SoundVault vault{kCheapCarVault};
    FakeModule module;
    splicebank::LoadedSplices splices{kWhooshSplices, 1};
    TestSound mSound;
    int inputs[16];
    int outputs[16];
    Morvex::DMixIO io;
    int mSavedPlayers = 1;
    ZubTunerCar playerState;
    Zub_CarState player{nullptr, Sound::CONTEXT_PLAYER, 1, false, nullptr};
    Zub_CarState car{nullptr, Sound::CONTEXT_TRAFFIC, 2, false, nullptr};
};

}  // namespace cheapcar
