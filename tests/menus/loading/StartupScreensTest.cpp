// The strap notice, the splash and title screen and the main menu's host:
// dismissal after the minimum time, the automatic leave, the logo after the
// notice, the 16:9 notice, the PAL layout and the sound paused meanwhile;
// the health notice apart from the title, and the first screens' pictures.
#include "menus/loading/LoadingFixture.h"

#include <set>
#include <utility>
#include <vector>

#include "host/sc/SC.h"
#include "main/BuildRegion.h"
#include "main/VideoMode.h"
#include "frontend/localization/Languages.h"
#include "frontend/localization/Localization.h"
#include "menus/FEWiiStrapScreen.h"
#include "menus/SplashScreen.h"
#include "render/RenderModule.h"
#include "sound/SoundPause.h"

namespace {

constexpr unsigned long kStrapAcceptMsg = 0x406415E3u, kStrapEnterMsg = 0x5B481ED5u, kStrapLeaveMsg = 0x34411924u;
constexpr unsigned long kStrapTickMsg = 0xC98356BAu;

struct StartupScreensTest : loadingtest::LoadingTest {
    StartupScreensTest()
    {
        FEWiiStrapScreen::DoneShowingWiiStrapScreen = false;
        FEWiiStrapScreen::sDoneLoadingLogo = false;
    }
    ~StartupScreensTest() override
    {
        SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);
        eForgetWidescreen();
        SetVideoMode(MODE_NTSC);
    }
    FEWiiStrapScreen* Strap() { return Open<FEWiiStrapScreen>("FeStrapScreen_Rev"); }
    static void Send(MenuScreen* s, unsigned long m) { s->NotificationMessage(m, nullptr, 0, 0); }
    // Puts an object back on a script the screen never runs, to see whether it runs another.
    void Rest(const char* object) { FE::Object::SetScript(Object(object), FEHashUpper("Init"), true); }
};

TEST_F(StartupScreensTest, TheNoticeMayBeDismissedOnlyAfterItsMinimumTimeAndOnlyOnce)
{
    At(0.5f);
    FEWiiStrapScreen* strap = Strap();
    ASSERT_NE(strap, nullptr);
    Send(strap, kStrapEnterMsg);
    At(1.5f);
    Send(strap, kStrapTickMsg);
    Send(strap, kStrapAcceptMsg);
    EXPECT_FALSE(ScriptIs("WII_STRAP_NOTICE", "LEAVE")) << "1.0 s is not more than 1 s";
    At(1.51f);
    Send(strap, kStrapTickMsg);
    Send(strap, kStrapAcceptMsg);
    EXPECT_TRUE(ScriptIs("WII_STRAP_NOTICE", "LEAVE"));
    Rest("WII_STRAP_NOTICE");
    Send(strap, kStrapTickMsg);
    Send(strap, kStrapAcceptMsg);
    EXPECT_FALSE(ScriptIs("WII_STRAP_NOTICE", "LEAVE")) << "one press leaves once";
}

TEST_F(StartupScreensTest, WithoutInputTheNoticeLeaves15SecondsAfterItsTextureOnceAndTheLogoFollows)
{
    At(0.5f);
    FEWiiStrapScreen* strap = Strap();
    ASSERT_NE(strap, nullptr);
    At(1.0f);
    Arrive();
    EXPECT_TRUE(ScriptIs("WII_STRAP_NOTICE", "APPEAR"));
    EXPECT_EQ(Texture("WII_STRAP_NOTICE"), FEWiiStrapScreen::sStrapTextureNameHash);
    EXPECT_TRUE(FEWiiStrapScreen::sDoneLoadingLogo);
    EXPECT_EQ(Texture("ZYL09_LOGO"), bStringHash("ZYL09_LOGO"));
    EXPECT_FALSE(ScriptIs("ZYL09_LOGO", "SHOW")) << "the logo waits for the notice";

    Send(strap, kStrapEnterMsg);
    At(16.0f);
    Send(strap, kStrapTickMsg);
    EXPECT_FALSE(ScriptIs("WII_STRAP_NOTICE", "LEAVE"));
    At(16.01f);
    Send(strap, kStrapTickMsg);
    EXPECT_TRUE(ScriptIs("WII_STRAP_NOTICE", "LEAVE"));
    Rest("WII_STRAP_NOTICE");
    At(40.0f);
    Send(strap, kStrapTickMsg);
    EXPECT_FALSE(ScriptIs("WII_STRAP_NOTICE", "LEAVE")) << "only once";

    Send(strap, kStrapLeaveMsg);
    EXPECT_TRUE(FEWiiStrapScreen::DoneShowingWiiStrapScreen);
    EXPECT_TRUE(Hidden("WII_STRAP_NOTICE"));
    EXPECT_TRUE(ScriptIs("ZYL09_LOGO", "SHOW"));
    FE::Object::SetVisibility(Object("WII_STRAP_NOTICE"), true);
    Rest("ZYL09_LOGO");
    Send(strap, kStrapLeaveMsg);
    EXPECT_FALSE(Hidden("WII_STRAP_NOTICE")) << "a second leave does nothing";
    EXPECT_FALSE(ScriptIs("ZYL09_LOGO", "SHOW"));
}

TEST_F(StartupScreensTest, OnAWideDisplayTheNoticeUsesItsWideObjectAndTexture)
{
    const std::string name =
        std::string("WII_STRAP_NOTICE_") + BuildRegion::GetAbbreviation() + "_" + GetLanguageName(GetCurrentLanguage());
    for (bool wide : {false, true}) {
        SCHostSetAspectRatio(wide ? SC_ASPECT_RATIO_16x9 : SC_ASPECT_RATIO_4x3);
        eForgetWidescreen();
        FEWiiStrapScreen* strap = Strap();
        ASSERT_NE(strap, nullptr);
        EXPECT_EQ(strap->mWiiStrapObjectHash, wide ? 0x5A1B115Bu : 0x1D9D7EF2u);
        EXPECT_EQ(FEWiiStrapScreen::sStrapTextureNameHash, bStringHash((name + (wide ? "_WS" : "")).c_str()));
        Pop();
    }
}

TEST_F(StartupScreensTest, TheSplashPausesSoundWhileUpAndHidesTheRatingIconInPal)
{
    zyl::Audio::SoundPause& sound = zyl::Audio::SoundPause::Instance();
    for (VIDEO_MODE mode : {MODE_NTSC, MODE_PAL}) {
        SetVideoMode(mode);
        ASSERT_NE(Open<SplashScreen>("LS_Splash"), nullptr);
        EXPECT_TRUE(sound.IsPaused(eSNDPAUSE_FE_UPDATE_SCREEN));
        EXPECT_EQ(Hidden("ESRB_ICON"), mode == MODE_PAL);
        EXPECT_TRUE(Hidden("HD_GROUP"));
        EXPECT_TRUE(Hidden("LOGO")) << "until the background arrives";
        EXPECT_EQ(Label(0x4B98C4B9u), 0x60567FBCu);
        Arrive();
        EXPECT_FALSE(Hidden("LOGO"));
        EXPECT_EQ(Texture("LOGO"), FEHash("ZYL2010_WS_TITLE_SCREEN"));
        Pop();
        EXPECT_FALSE(sound.IsPaused(eSNDPAUSE_FE_UPDATE_SCREEN));
    }
}

// A splash popped before its background streams in is gone when the load
// reports: the report finds no screen and touches nothing.
TEST_F(StartupScreensTest, ASplashPoppedBeforeItsBackgroundArrivesIsLeftAloneByTheLoad)
{
    SplashScreen* splash = Open<SplashScreen>("LS_Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(MenuScreen::IsLive(splash));
    feng->QueuePackagePop(1);  // before the background arrives
    feng.Frame();
    EXPECT_FALSE(MenuScreen::IsLive(splash));
    Arrive();
    ASSERT_NE(Open<SplashScreen>("LS_Splash"), nullptr) << "a new splash still gets its background";
    Arrive();
    EXPECT_FALSE(Hidden("LOGO"));
    Pop();
}

TEST_F(StartupScreensTest, TheTitleScreenLaysItsBackgroundOutForTheAspectRatio)
{
    for (bool wide : {false, true}) {
        SCHostSetAspectRatio(wide ? SC_ASPECT_RATIO_16x9 : SC_ASPECT_RATIO_4x3);
        ASSERT_NE(Open<SplashScreen>("Title_Screen"), nullptr);
        EXPECT_TRUE(ScriptIs("BACKGROUND_GROUP", wide ? "WIDE" : "WII"));
        Pop();
    }
    EXPECT_NE(Open<FeFytMainState>("FEFytMainState"), nullptr) << "the main menu's host";
}

}  // namespace

namespace {

// The textures an image object of a demo package names, with the object's name.
void CollectImages(const nlohmann::json& objects, std::vector<std::pair<std::string, std::string>>& out)
{
    for (const nlohmann::json& o : objects) {
        if (o.contains("image") && o.contains("texture"))
            out.emplace_back(o.at("image").get<std::string>(), o.at("texture").get<std::string>());
        if (o.contains("children")) CollectImages(o.at("children"), out);
    }
}

// The health notice is a screen of its own: its heading, words and prompt,
// not the title's "Press A to start"; the title keeps that prompt.
TEST_F(StartupScreensTest, TheHealthNoticeShowsItsOwnWordsAndTheTitleItsPrompt)
{
    ASSERT_NE(Open<SplashScreen>("FePSAScreen"), nullptr);
    EXPECT_EQ(Label(0x4B98C4B9u), 0u) << "no title prompt on the notice";
    for (const char* label : {"PSA_HEADING", "PSA_TEXT", "PSA_PRESS"}) {
        EXPECT_EQ(Label(label), FEHashUpper(label)) << label;
        EXPECT_TRUE(DoesStringExist(FEHashUpper(label))) << label << " has a text on the disc";
        EXPECT_FALSE(Hidden(label)) << label;
    }
    Pop();
    ASSERT_NE(Open<SplashScreen>("Title_Screen"), nullptr);
    EXPECT_EQ(Label(0x4B98C4B9u), 0x60567FBCu);
    EXPECT_EQ(Label("PSA_TEXT"), 0u);
    Pop();
}

// The first screens' pictures are drawn from textures that are always in
// memory (the global bundle); only the splash's background "LOGO" waits for
// the one the screen streams in. A texture of the streamed pack named here
// would be drawn as a black box.
TEST(FirstScreens, EveryPictureNamesATextureOfTheGlobalBundle)
{
    const nlohmann::json textures = nlohmann::json::parse(ingametest::ReadDemo("render/TEXTURES.json"));
    std::set<std::string> resident;
    for (const nlohmann::json& t : textures.at("GLOBAL/GLOBALB.BUN")) resident.insert(t.at("name").get<std::string>());
    for (const char* package : {"startup-screens/FePSAScreen", "startup-screens/Title_Screen", "startup-screens/LS_Splash",
                                "startup-screens/WS_LS_Splash", "startup-screens/Loading", "startup-screens/Loading_First",
                                "startup-screens/Autosave_Overlay", "frontend/global/FeDialog"}) {
        SCOPED_TRACE(package);
        std::vector<std::pair<std::string, std::string>> images;
        CollectImages(nlohmann::json::parse(ingametest::ReadDemo(std::string(package) + ".json")).at("objects"), images);
        for (const auto& [image, texture] : images)
            if (image != "LOGO") {
                EXPECT_EQ(resident.count(texture), 1u) << image << " draws " << texture;
            }
    }
}

}  // namespace
