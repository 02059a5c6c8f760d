// The front end's common screens on the demo disc's packages
// (data/demo/frontend/packages, JSON sources) pushed on the engine, with the
// demo's English texts and the packages' font loaded.
#pragma once

#include "menus/ingame/InGameScreenFixture.h"

namespace fetest {

// A package of the front end's first bundle, or of the resident global one.
inline fng::Package FrontendPackage(const char* name)
{
    fng::Package package;
    std::string bundle, error;
    std::string text = ingametest::ReadDemo(std::string("frontend/packages/") + name + ".json");
    if (text.empty()) text = ingametest::ReadDemo(std::string("frontend/global/") + name + ".json");
    EXPECT_TRUE(InGameScreenWriter::ParseScreenPackage(text, package, bundle, error)) << error;
    return package;
}

struct FrontendScreenTest : ingametest::ScreenTest {
    // Pushes the demo package (as an error screen on `errorPort` when that is
    // not -1); the screen factory makes its screen.
    template <class Screen>
    Screen* PushFrontend(const char* name, int arg = 0, bool error = false)
    {
        mPackage = std::string(name) + ".fng";
        ScopedFEng::AddPackage(fng::WritePackage(FrontendPackage(name)));
        if (error) {
            feng->PushErrorPackage(mPackage.c_str(), -1, arg);
        } else {
            feng->QueuePackagePush(mPackage.c_str(), arg);
        }
        feng.Frame();
        return static_cast<Screen*>(FEPackageManager::Get()->FindScreen(mPackage.c_str()));
    }
    FEPackage* Package() { return feng->FindPackage(mPackage.c_str()); }
    TestFont font{"_zylcondensed"};
};

}  // namespace fetest
