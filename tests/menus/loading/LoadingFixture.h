// The loading and start-up screens on the demo disc's packages
// (data/demo/startup-screens, written by the package writer) pushed on the
// engine, with the demo's global English texts loaded and the loading
// screens' blocks reserved.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "frontend/FEPackageManager.h"
#include "frontend/feng/FEString.h"
#include "lib/InGameScreenWriter.h"
#include "lib/LanguageWriter.h"
#include "main/ResourceFile.h"
#include "main/TimeManager.h"
#include "menus/ingame/InGameScreenFixture.h"
#include "menus/loading/LoadingControllerScreen.h"
#include "menus/loading/LoadingTips.h"
#include "support/LanguageStrings.h"

namespace loadingtest {

// Turns a demo JSON package into an engine package and runs it through the same push, stream and
// pop steps for each loading or start-up screen. Open pushes the package and returns the screen
// built for it, Arrive completes the requested pictures, and Pop takes the screen down. The
// fixture remembers one package name, which the label lookups and the destructor use, so a test
// works with one screen at a time.
inline fng::Package StartupPackage(const char* name)
{
    fng::Package package;
    // A failed parse is recorded with its error text but does not stop the test, since a fatal
    // assertion cannot be used in a function that returns a value.
    std::string bundle, error;
    EXPECT_TRUE(InGameScreenWriter::ParseScreenPackage(ingametest::ReadDemo(std::string("startup-screens/") + name + ".json"),
                                                      package, bundle, error))
        << error;
    return package;
}

struct LoadingTest : ingametest::ScreenTest {
    LoadingTest()
    {
        const nlohmann::json table = nlohmann::json::parse(ingametest::ReadDemo("languages/GLOBAL.json"));
        // Labels without an English text are skipped. The label's name is hashed first, because
        // strings are looked up by hash.
        for (const auto& [label, texts] : table.at("labels").items())
            if (texts.contains("ENGLISH"))
                AddLanguageString(LanguageWriter::LabelHash(label), texts.at("ENGLISH").get<std::string>().c_str());
        // The blocks are static and outlive a fixture, so each is reserved only while its pointer
        // is null and later tests reuse it.
        if (LoadingScreen::mLoadingScreenPtr == nullptr) LoadingScreen::InitLoadingScreen();
        if (LoadingTips::mLoadingTipsScreenPtr == nullptr) LoadingTips::InitLoadingTipsScreen();
        if (LoadingControllerScreen::mLoadingControllerScreenPtr == nullptr)
            LoadingControllerScreen::InitLoadingControllerScreen();
        fe.mFE.mEntryPoint = FEENTRY_MAIN_MENU;
        // The clock starts at 100 s, so a screen opened without a call to At counts from there.
        TimeManager::RealTimer = Timer(100.0f);
    }
    ~LoadingTest() override
    {
        // A test may already have popped its screen; the name stays set afterwards, so the engine
        // is asked too.
        if (!mPackage.empty() && feng->IsPackagePushed(mPackage.c_str())) Pop();
        TimeManager::RealTimer = Timer();
    }

    // Pushes the demo package with a construct argument; the factory makes its screen.
    template <class Screen>
    Screen* Open(const char* name, int arg = 0)
    {
        mPackage = std::string(name) + ".fng";
        ScopedFEng::AddPackage(fng::WritePackage(StartupPackage(name)));
        feng->QueuePackagePush(mPackage.c_str(), arg);
        // The push is only queued until a frame runs, so the lookup must come after it. The cast
        // is unchecked: Screen has to match what the factory makes for this package.
        feng.Frame();
        return static_cast<Screen*>(FEPackageManager::Get()->FindScreen(mPackage.c_str()));
    }
    // The streamer reports the pictures asked for as arrived.
    static void Arrive() { ServiceResourceLoading(); }
    void Pop()
    {
        // Outstanding pictures are delivered first, so no load is left to finish after the screen
        // has gone.
        Arrive();
        feng->QueuePackagePop(1);
        feng.Frame();
    }
    // Gives 0 when the package has no string of that name, which lets a test check that one is
    // absent.
    unsigned int Label(const char* name) const
    {
        const FEString* s = FE::String::FindString(mPackage.c_str(), FEHashUpper(name));
        return s != nullptr ? s->LabelHash : 0;
    }
    unsigned int Label(unsigned int hash) const
    {
        const FEString* s = FE::String::FindString(mPackage.c_str(), hash);
        return s != nullptr ? s->LabelHash : 0;
    }
    static void At(float seconds) { TimeManager::RealTimer = Timer(seconds); }
};

}  // namespace loadingtest
