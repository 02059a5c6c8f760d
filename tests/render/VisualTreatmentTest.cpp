// The visual treatment: its timed effects and fades, the per-view update's
// flash and over-the-cliff fades, the published look values, and the demo
// disc's effects.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "camera/Camera.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "render/DisplayFrame.h"
#include "render/LightFlare.h"
#include "render/LightMaterialPlat.h"
#include "render/RenderFrameServices.h"
#include "render/ShaperLights.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/VisualLookEffect.h"
#include "render/VisualTreatmentTuning.h"

namespace {

// A linear curve from 0 to 1 (control values 0, 1/3, 2/3, 1), or its reverse.
std::string Curve(bool down = false)
{
    // The numbers are rows of four, and the control value is the second of each row. Evenly spaced
    // control values make the curve a straight line, so halfway through a timed effect reads 0.5
    // and the expected values below can be worked out by hand.
    return down ? "[0, 1, 0, 0, 0, 0.6666667, 0, 0, 0, 0.3333333, 0, 0, 0, 0, 0, 0]"
                : "[0, 0, 0, 0, 0, 0.3333333, 0, 0, 0, 0.6666667, 0, 0, 0, 1, 0, 0]";
}

std::string Effect(const char* key, const std::string& curve, float scale, float length, float heat, float blur = 0)
{
    // The key and the curve go in as ready-made text, the key inside quotes and the curve as a
    // bare JSON array. std::to_string writes six decimals, so 0.5 becomes 0.500000 and anything
    // under about a millionth would turn into 0.
    return std::string(R"({"class": "visuallookeffect", "key": ")") + key + R"(", "fields": {"Curve": )" + curve +
           ", \"Scale\": " + std::to_string(scale) + ", \"Length\": " + std::to_string(length) +
           ", \"HeatThreshold\": " + std::to_string(heat) + ", \"BlurScale\": " + std::to_string(blur) + "}}";
}

class VisualTreatmentTest : public ::testing::Test {
protected:
    // Takes the collections as comma-separated JSON objects and wraps them in one vault. It may be
    // called again within a test: the old treatment goes first, then the vault its effects were
    // made from, and then the new pair is built in the opposite order. mPack is refilled only
    // after the old vault is unloaded.
    void Load(const std::string& collections)
    {
        mTreatment.reset();
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
        // Cleared at once, so that if the build below fails, TearDown does not unload the same
        // vault a second time.
        mDb = nullptr;
        const std::string text = R"({"vaults": [{"name": "db", "database": true,
            "classes": ["visuallook", "visuallookeffect"], "collections": [)" + collections + "]}]}";
        std::string error;
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(text, mPack, error)) << error;
        mDb = LoadAttributeVaultFromPack("LOOKS.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        mTreatment = std::make_unique<IVisualTreatmentPlat>();
        mTreatment->Reset();
    }
    // The standard effects: a camera flash running 1 to 0 over 0.5 s at scale
    // 2; a NOS blur fading over 1 s with blur scale 2.5.
    void LoadEffects(float flashLength = 0.5f, float nosLength = 1.0f)
    {
        // The two lengths are parameters so that a test can ask for an effect of length 0. The
        // third effect rises over 1 s with blur scale 0.5. The NOS scale of 2.5 lies above the
        // blur's limit of 2, which lets the tests see the limit at work.
        Load(Effect("0x30656612", Curve(true), 2.0f, flashLength, 0.0f) + "," +
             Effect("0x6B40EB80", Curve(), 1.0f, nosLength, 0.0f, 2.5f) + "," +
             Effect("0x90D06C71", Curve(), 1.0f, 1.0f, 0.0f, 0.5f));
    }
    static void At(float world, float real)
    {
        // Sets both clocks to absolute times in seconds. Nothing here advances them in between, so
        // two updates without a call to At happen at the same instant. Giving the clocks different
        // values shows which of them an effect follows.
        TimeManager::WorldTimer = Timer(world);
        TimeManager::RealTimer = Timer(real);
    }
    void SetUp() override
    {
        // These are globals shared with the other tests of the program, so SetUp keeps what it
        // found and TearDown puts it back.
        mWorld = TimeManager::WorldTimer;
        mReal = TimeManager::RealTimer;
        mFade = Player1Camera.CurrentKey.FadeColor;
        mState = TheGameFlowManager.CurrentGameFlowState;
        mTuning.Save();
        // The clocks start at 10 rather than 0 because a start time of 0 is how an effect shows
        // that it is not running.
        At(10.0f, 10.0f);
    }
    void TearDown() override
    {
        // The treatment is destroyed while the vault is still loaded, the same order as in Load.
        mTreatment.reset();
        TimeManager::WorldTimer = mWorld;
        TimeManager::RealTimer = mReal;
        Player1Camera.CurrentKey.FadeColor = mFade;
        TheGameFlowManager.CurrentGameFlowState = mState;
        mTuning.Restore();
        // An update can bind this global to a collection of the test's vault, so it is emptied
        // before that vault is unloaded. The test of the first update also depends on finding it
        // unbound.
        envVisLook = Attrib::Gen::visuallook();
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    std::unique_ptr<IVisualTreatmentPlat> mTreatment;
    // The renderer's tuning the treatment publishes, kept for the other tests.
    struct Tuning {
        // The arrays must match the renderer's in element type and count: Save and Restore copy
        // sizeof of the arrays kept here, not of the globals.
        eShaperLightRig sun, heaven;
        float flareTweak, flareSize[kLensFlareElements], flareRat[kLensFlareElements];
        unsigned long flareCol[kLensFlareElements];
        float evk[3], vorl[4];
        void Save()
        {
            sun = ShaperLightsSun, heaven = ShaperLightsCarHeaven, flareTweak = LensFlareSizeTweak;
            std::memcpy(flareSize, LensFlareSize, sizeof(flareSize));
            std::memcpy(flareRat, LensFlareRat, sizeof(flareRat));
            std::memcpy(flareCol, LensFlareCol, sizeof(flareCol));
            // The slot numbers tie Save to Restore. A value added or moved here needs the same
            // slot there, or the tests that follow run with swapped tuning.
            evk[0] = evkMinA, evk[1] = evkMaxA, evk[2] = evkEnvMax;
            vorl[0] = vorlPowerScale, vorl[1] = vorlSpecMinScale, vorl[2] = vorlSpecMaxScale, vorl[3] = vorlEnvmapScale;
        }
        void Restore() const
        {
            ShaperLightsSun = sun, ShaperLightsCarHeaven = heaven, LensFlareSizeTweak = flareTweak;
            std::memcpy(LensFlareSize, flareSize, sizeof(flareSize));
            std::memcpy(LensFlareRat, flareRat, sizeof(flareRat));
            std::memcpy(LensFlareCol, flareCol, sizeof(flareCol));
            evkMinA = evk[0], evkMaxA = evk[1], evkEnvMax = evk[2];
            vorlPowerScale = vorl[0], vorlSpecMinScale = vorl[1], vorlSpecMaxScale = vorl[2], vorlEnvmapScale = vorl[3];
        }
    } mTuning;
    Timer mWorld, mReal;
    bVector4 mFade;
    GameFlowState mState;
};

TEST_F(VisualTreatmentTest, TheCameraFlashRunsItsCurveThenStops)
{
    LoadEffects();
    VisualLookEffect& flash = *mTreatment->CameraFlash;
    mTreatment->TriggerPulse(0.0f);
    EXPECT_FLOAT_EQ(flash.PulseLength, 0.5f) << "length 0 takes the flash's own";
    EXPECT_FLOAT_EQ(flash.StartTime, 10.0f) << "real time";
    // The flash starts at 10 and lasts 0.5 s. At 10.25 it is halfway, where the falling curve
    // gives 0.5, and scale 2 makes that 1.0. At 10.5 the curve has reached 0, and later times stay
    // there.
    const struct {
        float real, value;
    } steps[] = {{10.0f, 2.0f}, {10.25f, 1.0f}, {10.5f, 0.0f}, {10.75f, 0.0f}};
    for (const auto& s : steps) {
        At(99.0f, s.real);  // world time does not move a real-time flash
        EXPECT_NEAR(flash.Update(0.0f), s.value, 1e-5f) << s.real;
    }
    EXPECT_EQ(flash.StartTime, 0.0f) << "stopped once its length has passed";

    // A flash that ends on a value gives it (times the scale) at its length, then 0.
    Load(Effect("0x30656612", Curve(), 2.0f, 0.5f, 0.0f));
    At(10.0f, 1.0f);  // times whose ticks are exact
    mTreatment->TriggerPulse(0.0f);
    At(10.0f, 1.5f);
    // Exactly 0.5 s have passed, which still counts as inside the flash: the curve's end value 1
    // times scale 2 gives 2. That update also stops the effect, so the next one returns 0 although
    // the clock has not moved.
    EXPECT_NEAR(mTreatment->CameraFlash->Update(0.0f), 2.0f, 1e-5f);
    EXPECT_EQ(mTreatment->CameraFlash->Update(0.0f), 0.0f);

    // Without a length of its own, a flash of length 0 never starts.
    Load(Effect("0x30656612", Curve(), 2.0f, 0.0f, 0.0f));
    mTreatment->TriggerPulse(0.0f);
    EXPECT_EQ(mTreatment->CameraFlash->StartTime, 0.0f);
    // A length given by the caller is used even when the effect's own length is 0.
    mTreatment->TriggerPulse(0.2f);
    EXPECT_FLOAT_EQ(mTreatment->CameraFlash->PulseLength, 0.2f);
}

TEST_F(VisualTreatmentTest, AHeatBoundEffectStopsWhenTheHeatFalls)
{
    // The threshold is heat 2, with a rising curve of one second and scale 1, so the value equals
    // the seconds passed until it reaches 1.
    Load(Effect("0x334F1E4D", Curve(), 1.0f, 1.0f, 2.0f));
    VisualLookEffect& pulse = *mTreatment->UvesPulse;
    pulse.Trigger(0.0f, true, true, false);
    // The real clock drops to 0 here while the value still follows 10.5 - 10 = 0.5, so this
    // trigger runs on world time, unlike the camera flash.
    At(10.5f, 0.0f);
    EXPECT_NEAR(pulse.Update(2.0f), 0.5f, 1e-5f);
    At(12.0f, 0.0f);
    EXPECT_NEAR(pulse.Update(2.0f), 1.0f, 1e-5f) << "held at its end value";
    // Heat 1.9 is below the threshold of 2. The value is worked out before the effect is stopped,
    // so the drop shows one update late.
    EXPECT_NEAR(pulse.Update(1.9f), 1.0f, 1e-5f) << "this update still counts";
    EXPECT_EQ(pulse.Update(1.9f), 0.0f);
}

TEST_F(VisualTreatmentTest, HeatAndNosBlur)
{
    LoadEffects();
    // Heat 2.7 becomes target 2: the fraction is dropped, not rounded.
    mTreatment->UpdateHeat(nullptr, 2.7f, 1);
    EXPECT_EQ(mTreatment->CurrentTarget, 2.0f);
    EXPECT_EQ(mTreatment->IsBeingPursued, 1);

    mTreatment->SetNosEngaged(true);
    mTreatment->UpdateHeat(nullptr, 0.0f, 0);
    // World time has not moved since NOS was engaged, yet the blur is already full: switching on
    // does not fade in. The curve's end value 1 times 2.5 is 2.5, which is then limited.
    EXPECT_FLOAT_EQ(mTreatment->NosRadialBlurAmount, 2.0f) << "2.5 kept to 2";
    EXPECT_FLOAT_EQ(mTreatment->RadialBlur, 2.0f);

    // Off: the curve is run backwards over the effect's second.
    mTreatment->SetNosEngaged(false);
    // After switching off at 10, the blur is 2.5 times what remains of the second, limited to 2:
    // at 10.6 it is 2.5 * 0.4 = 1.0 and at 10.9 it is 0.25. The unlimited value at 10.0 would be
    // 2.5, so the limit still applies as the fade begins.
    const struct {
        float world, blur;
    } steps[] = {{10.0f, 2.0f}, {10.6f, 2.5f * 0.4f}, {10.9f, 2.5f * 0.1f}, {11.01f, 0.0f}};
    for (const auto& s : steps) {
        At(s.world, 0.0f);
        mTreatment->UpdateHeat(nullptr, 0.0f, 0);
        EXPECT_NEAR(mTreatment->NosRadialBlurAmount, s.blur, 1e-4f) << s.world;
    }
    EXPECT_EQ(mTreatment->NosRadialBlur->StartWorldTime, 0.0f) << "the fade is over";
}

TEST_F(VisualTreatmentTest, AFadeOfNoLengthArrivesAtOnce)
{
    // The clock stands still between SetTarget and Update, so no time passes and the length is 0
    // as well. The target must still be reached in that one update, going up as well as down, with
    // no fade left running.
    LoadEffects(0.5f, 0.0f);
    VisualLookEffectTarget& nos = *mTreatment->NosRadialBlur;
    nos.SetTarget(1.0f);
    EXPECT_EQ(nos.Update(), 1.0f);
    EXPECT_EQ(nos.StartWorldTime, 0.0f);
    nos.SetTarget(0.0f);
    EXPECT_EQ(nos.Update(), 0.0f);
}

TEST_F(VisualTreatmentTest, TheWhiteFlashFadesThenTheCameraFadeReturns)
{
    LoadEffects();
    View* view = View::Get(EVIEW_PLAYER1);
    // The fade colour is set on Player1Camera, so it reaches the update only if this is the camera
    // the view uses.
    ASSERT_EQ(view->GetCamera(), &Player1Camera);
    Player1Camera.CurrentKey.FadeColor = bVector4(1, 2, 3, 4);
    // The flash loses 16 per update, not per second, as the clocks do not move here. The first
    // update shows 255 and the sixteenth shows 255 - 16 * 15 = 15. Another step would go below
    // zero, so the seventeenth shows the camera's fade instead.
    mTreatment->mWhiteFlash = 255;
    std::vector<float> alphas;
    for (int i = 0; i < 17; ++i) {
        mTreatment->Update(view);
        alphas.push_back(mTreatment->vFadeColour.w);
    }
    for (int i = 0; i < 16; ++i) EXPECT_EQ(alphas[i], 255.0f - 16.0f * i) << i;
    EXPECT_EQ(alphas[16], 4.0f) << "the camera's fade";
    EXPECT_EQ(mTreatment->vFadeColour.x, 1.0f);
}

TEST_F(VisualTreatmentTest, OverTheCliffFadesInAfterTwoAndAQuarterSeconds)
{
    LoadEffects();
    // The fade needs a race in progress: the end of this test shows that an update in another
    // state switches it off.
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    View* view = View::Get(EVIEW_PLAYER1);
    At(10.0f, 100.0f);
    mTreatment->UVESOverCliffOnOff(true);
    EXPECT_TRUE(mTreatment->mLightStreaksEnabled);
    // Nothing shows for the first 2.25 s, then alpha climbs to 1 over about half a second: at
    // 102.49 it is 0.24 / 0.5 = 0.48, within the tolerance of 0.5. World time stays at 10, so the
    // fade follows real time. Alpha here runs from 0 to 1, while the white flash counts down from
    // 255.
    const struct {
        float real, alpha;
    } steps[] = {{100.0f, 0.0f}, {102.0f, 0.0f}, {102.24f, 0.0f}, {102.49f, 0.5f}, {102.74f, 1.0f}, {104.0f, 1.0f}};
    for (const auto& s : steps) {
        At(10.0f, s.real);
        mTreatment->Update(view);
        EXPECT_NEAR(mTreatment->vFadeColour.w, s.alpha, 0.05f) << s.real;
    }
    // Leaving the race ends it.
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
    mTreatment->Update(view);
    EXPECT_FALSE(mTreatment->mUVESOverCliffEnabled);
    EXPECT_EQ(mTreatment->vFadeColourOverCliff.w, 0.0f);
}

TEST_F(VisualTreatmentTest, TheFirstUpdatePublishesTheLooks)
{
    Load(R"({"class": "visuallook", "name": "environment", "fields": {"FogStart": 300.0, "FogEnd": 1500.0,
             "WorldSpecularColour": 287454020, "ReflectionAlpha": 77, "LensFlareSizeTweak": 1.5,
             "LensFlareSize": [5, 6, 7, 8]}},
        {"class": "visuallook", "key": "0xA7EB7EB9", "fields": {"Sun0": 0.25, "HeavenRed": 0.75,
             "CarPowerScale": 1.8, "CarMinAlpha": 0.2}},
        {"class": "visuallook", "key": "0xE7CF45FE", "fields": {"BloomIntensity": 0.6,
             "WhiteBloomThreshold": 511, "ReflectionsAdditive": 1}})");
    // No track has bound its look yet: the environment look stands in.
    ASSERT_FALSE(envVisLook.IsValid());
    mTreatment->State = IVisualTreatment::FE_LOOK;
    mTreatment->Update(nullptr);
    EXPECT_FALSE(mTreatment->NeedRefreshTelluxValues);
    EXPECT_EQ(FogStart, 300.0f);
    EXPECT_EQ(FogEnd, 1500.0f);
    // 287454020 is 0x11223344, read with red in the highest byte and alpha in the lowest, so red
    // is 0x11 and alpha 0x44.
    EXPECT_EQ(KColorWorldSpecular.r, 0x11);
    EXPECT_EQ(KColorWorldSpecular.a, 0x44);
    EXPECT_EQ(KColorWorldReflection.a, 77);
    // The look gives only an alpha for the reflection, and the colour channels stay 0.
    EXPECT_EQ(KColorWorldReflection.r, 0);
    EXPECT_EQ(LensFlareSizeTweak, 1.5f);
    EXPECT_EQ(LensFlareSize[3], 8.0f);
    EXPECT_EQ(LensFlareSize[4], 0.0f) << "an element the look lacks reads 0";
    // The lights come from the collection keyed 0xA7EB7EB9 and the bloom values from 0xE7CF45FE,
    // while the fog comes from the environment look. One update has to read all three.
    EXPECT_EQ(ShaperLightsSun.Lights[0].Red, 0.25f);
    EXPECT_EQ(ShaperLightsCarHeaven.Lights[0].Red, 0.75f);
    EXPECT_EQ(vorlPowerScale, 1.8f);
    EXPECT_EQ(evkMinA, 0.2f);
    EXPECT_EQ(BloomIntensity, 0.6f);
    // 511 is 0x1FF, and only 0xFF of it is kept.
    EXPECT_EQ(gWhiteBloomThreshold, 0xFF) << "low byte";
    EXPECT_EQ(ReflectionsAdditive, 1);

    // The console's grey constant follows the desaturation; a photo finish whitens it.
    mTreatment->DesaturationTarget = 0.5f;
    mTreatment->State = IVisualTreatment::HEAT_LOOK;
    mTreatment->Update(nullptr);
    // Half of 255 is 127.5, cut to 127 or 0x7F, and the same byte fills all four channels.
    EXPECT_EQ(mTreatment->mDesaturationConstant, 0x7F7F7F7Fu);
    mTreatment->bDoPhotoFinish = true;
    // A value other than 0 lets the test tell that the photo finish recorded the current frame.
    eFrameCounter = 7;
    mTreatment->Update(nullptr);
    EXPECT_EQ(mTreatment->PhotoFinishTime, 7u);
    EXPECT_EQ(mTreatment->mDesaturationConstant, 0xFFFFFFFFu);
}

TEST_F(VisualTreatmentTest, TheDemoDiscHasEveryEffect)
{
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/attrib/ATTRIBUTES.json");
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    // The demo file already holds a complete pack description, so it is built directly instead of
    // through Load, which would wrap it in a second vault. Storing the result in mDb leaves the
    // unloading to TearDown.
    ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(text.str(), mPack, error)) << error;
    mDb = LoadAttributeVaultFromPack("LOOKS.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
    ASSERT_NE(mDb, nullptr);
    for (unsigned int key : {0x334F1E4Du, 0xBFA7B6ACu, 0x15746132u, 0x30656612u, 0x90D06C71u, 0x6B40EB80u}) {
        const Attrib::Gen::visuallookeffect effect(key, 0);
        EXPECT_TRUE(effect.IsValid()) << std::hex << key;
        // A flash without a length does not start when triggered with length 0, so an effect that
        // merely exists is not enough.
        EXPECT_GT(effect.Length(), 0.0f) << std::hex << key;
    }
    // The NOS blur is the curve times this scale, so 0 would mean no blur at all.
    EXPECT_GT(Attrib::Gen::visuallookeffect(0x6B40EB80u, 0).BlurScale(), 0.0f);
}

}  // namespace
