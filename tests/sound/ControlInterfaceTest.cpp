// The generated control-interface wrappers against images the writer makes
// from the same table: every interface resolves, setters clamp, wrappers
// create and release instances and retry an unresolved handle once, and
// global setters re-resolve.
#include <cstring>

#include "../audio/TrelTestSupport.h"
#include "sound/gen/ControlInterfaceTable.h"
#include "sound/gen/ControlInterfaces.h"

namespace {

using namespace trel_test;

struct ControlInterfaceTest : TrelFixture {
    void SetUp() override
    {
        TrelFixture::SetUp();
        // Handles live in static storage: every test starts unresolved.
        for (uint32_t i = 0; i < Trel::gNumControlInterfaces; ++i) {
            Trel::gControlInterfaces[i].handle->mpPrivate = nullptr;
            Trel::gControlInterfaces[i].handle->mKey = Trel::RESULT_ERR_HANDLEEXPIRED;
        }
    }
    void SubscribeAll()
    {
        for (uint32_t i = 0; i < Trel::gNumControlProjects; ++i)
            Subscribe(TrelImageWriter::FromProject(Trel::gControlProjects[i].name).Write());
    }
    Trel::Result CacheAll()
    {
        return Trel::CacheHandlesMAIN_QUMS() | Trel::CacheHandlesENGINES_QUMS2() | Trel::CacheHandlesSURFACE() |
               Trel::CacheHandlesQUMS_AUDIO_CG() | Trel::CacheHandlesENVIRO_QUMS() | Trel::gFX_TURBO_01Handle.Set(&Trel::FX_TURBO_01Id) |
               Trel::CacheHandlesFE_QUMS() | Trel::gSIRENHandle.Set(&Trel::SIRENId) | Trel::CacheHandlesPickups() |
               Trel::CacheHandlesQUMS_POLICE_SPEECH();
    }
};

TEST_F(ControlInterfaceTest, EveryInterfaceOfTheTenProjectsResolvesAgainstTheWrittenImages)
{
    EXPECT_EQ(Trel::gNumControlProjects, 10u);
    EXPECT_LT(Trel::CacheHandlesMAIN_QUMS(), 0);  // nothing subscribed yet
    SubscribeAll();
    EXPECT_EQ(CacheAll(), Trel::RESULT_OK);
    std::vector<void*> entries;
    for (uint32_t i = 0; i < Trel::gNumControlInterfaces; ++i) {
        const Trel::ControlInterfaceRow& row = Trel::gControlInterfaces[i];
        ASSERT_NE(row.handle->mpPrivate, nullptr) << row.id->pString;
        EXPECT_EQ(row.id->systemCrc, row.systemCrc) << row.id->pString;
        entries.push_back(row.handle->mpPrivate);
    }
    EXPECT_EQ(Trel::FX_NITROUSId.systemCrc, 0x262C);
    EXPECT_EQ(Trel::FX_NITROUSId.interfaceCrc, 0x1A8B);
    EXPECT_STREQ(Trel::Volume_imposedId.pString, "volume_imposed");
    EXPECT_STREQ(Trel::Pause_stateId.pString, "pause_state");
    EXPECT_EQ(CacheAll(), Trel::RESULT_OK);  // caching again keeps the same entries
    for (uint32_t i = 0; i < Trel::gNumControlInterfaces; ++i) EXPECT_EQ(Trel::gControlInterfaces[i].handle->mpPrivate, entries[i]);
}

TEST_F(ControlInterfaceTest, SettersClampToEachParametersRange)
{
    SubscribeAll();
    Trel::FX_Radar radar(0, 40000, -20000, 0, 5);
    EXPECT_EQ(radar.mData.volume, 32767);
    EXPECT_EQ(radar.mData.pitch_Offset, -16383);
    EXPECT_EQ(radar.mData.stop, 1);
    radar.SetVolume(-1);
    EXPECT_EQ(radar.mData.volume, 0);
    radar.SetID(123);
    EXPECT_EQ(radar.mData.iD, 123);
    struct Case {
        const char* what;
        int32_t got, want;
    };
    Trel::CAR_WHINE whine(0, 0, 99999, 99999, 0, 0, 0, 0, 0);
    Trel::CAR_SWTN swtn(0, 0, 0, 99999, 99999, 0, 0);
    Trel::CAR_TRANNY tranny(0, 0, 99999, 99999, 0, 0, 0, 0, 0);
    Trel::CAR_Sputter sputter(0, -77777, 0, 99999, 99999, 0, 0, 0, 0, 0, 0);
    Trel::FX_NITROUS nitrous(0, 99999, 99999, 0, 0, 0, 0, 0, 0);
    Trel::FX_SHIFTING_01 shifting(0, 0, 0, 0, 9, 0);
    Trel::FX_ROADNOISE road(0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0);
    Trel::ENV_STATIC env(0, 0, 0, 0, 9, 0, 0, 0, 0);
    const Case cases[] = {
        {"CAR_WHINE VOL", whine.mData.vOL, 32787},
        {"CAR_WHINE azimuth", whine.mData.cOMMON_PARAMETERS_AZIMUTH, 65536},
        {"CAR_SWTN VOL", swtn.mData.vOL, 32787},
        {"CAR_SWTN azimuth", swtn.mData.cOMMON_PARAMETERS_AZIMUTH, 65536},
        {"CAR_TRANNY VOL", tranny.mData.vOL, 32787},
        {"CAR_TRANNY azimuth", tranny.mData.aZIMUTH, 65536},
        {"CAR_Sputter VOL", sputter.mData.vOL, 32787},
        {"CAR_Sputter azimuth", sputter.mData.cOMMON_PARAMETERS_AZIMUTH, 65536},
        {"CAR_Sputter car_id unclamped", sputter.mData.car_id, -77777},
        {"FX_NITROUS volume", nitrous.mData.nIT_volume, 32767},
        {"FX_NITROUS azimuth", nitrous.mData.nIT_azimuth, 65535},
        {"FX_SHIFTING_01 Type", shifting.mData.type, 2},
        {"FX_ROADNOISE Type", road.mData.type, 2},
        {"ENV_STATIC TYPE", env.mData.tYPE, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(ControlInterfaceTest, WrappersCreateRetryAndReleaseTheirInstances)
{
    SubscribeAll();
    // Not cached yet: the constructor resolves the handle and tries again.
    auto* sample = new Trel::PlayFrontEndSample(7, 100, 4096, 0);
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(sample->mpClass, nullptr);
    EXPECT_NE(Trel::gPlayFrontEndSampleHandle.mpPrivate, nullptr);
    EXPECT_EQ(sample->GetRefCount(), 1);
    EXPECT_EQ(heap.live, 2);  // the wrapper and its instance, both from the registry's heap
    delete sample;
    EXPECT_EQ(heap.live, 0);
    // Out of memory at the first creation: the second try gets the instance.
    ASSERT_EQ(Trel::gFX_RadarHandle.Set(&Trel::FX_RadarId), Trel::RESULT_OK);
    heap.failAt = heap.count + 1;  // the wrapper's memory comes first
    auto* radar = new Trel::FX_Radar(1, 2, 3, 4, 0);
    ASSERT_NE(radar, nullptr);
    EXPECT_NE(radar->mpClass, nullptr);
    delete radar;
    EXPECT_EQ(heap.live, 0);
}

TEST_F(ControlInterfaceTest, AWrapperWhoseInstanceFailedNeverReleases)
{
    // No image subscribed: both creations fail and the wrapper holds no instance.
    auto* radar = new Trel::FX_Radar(1, 2, 3, 4, 0);
    ASSERT_NE(radar, nullptr);
    EXPECT_EQ(radar->mpClass, nullptr);
    radar->SetVolume(40000);
    EXPECT_EQ(radar->mData.volume, 32767);
    EXPECT_EQ(radar->GetRefCount(), 0);
    delete radar;  // a release of a null instance would crash here
    EXPECT_EQ(heap.live, 0);
}

void Record(void* value, void* data) { static_cast<std::vector<int>*>(data)->push_back(*static_cast<int*>(value)); }

TEST_F(ControlInterfaceTest, GlobalSettersClampAndReResolve)
{
    SubscribeAll();
    // A helper handle on the same entry, to listen.
    Trel::GlobalVariableHandle listen;
    ASSERT_EQ(listen.Set(&Trel::Pitch_male_1Id), Trel::RESULT_OK);
    std::vector<int> seen;
    Trel::FunctionClient c = {{}, Record, &seen};
    Trel::GlobalVariable::SubscribeFast(&listen, &c);
    // The game's handle was never cached: Set fails, resolves, sets once more.
    Trel::SetPitch_male_1(100);
    EXPECT_EQ(seen, (std::vector<int>{0, 3000}));
    Trel::SetPitch_male_1(9000);
    EXPECT_EQ(seen.back(), 7000);
    EXPECT_GE(Trel::gPitch_male_1Handle.mKey, 0);
}

}  // namespace
