// The in-race screens on the demo disc's packages (data/demo/ingame-screens,
// written by the package writer) pushed on the engine, with the demo
// language table's English texts loaded.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "database/DALManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEPackageManager.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEScript.h"
#include "frontend/feng/FEString.h"
#include "lib/InGameScreenWriter.h"
#include "lib/LanguageWriter.h"
#include "menus/MenuFixtures.h"
#include "support/LanguageStrings.h"

namespace ingametest {

inline std::string ReadDemo(const std::string& path)
{
    std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo package of that name ("FePauseMain"), parsed.
inline fng::Package DemoPackage(const char* name)
{
    fng::Package package;
    std::string bundle, error;
    EXPECT_TRUE(InGameScreenWriter::ParseScreenPackage(ReadDemo(std::string("ingame-screens/") + name + ".json"), package,
                                                      bundle, error))
        << error;
    return package;
}

// Every text of the demo's global and in-race language tables in `language`
// (a label without one shows its English text, as the game's tables do).
inline void LoadDemoTexts(const char* language = "ENGLISH")
{
    for (const char* file : {"languages/GLOBAL.json", "languages/INGAME.json"}) {
        const nlohmann::json table = nlohmann::json::parse(ReadDemo(file));
        for (const auto& [label, texts] : table.at("labels").items()) {
            const char* given = texts.contains(language) ? language : "ENGLISH";
            if (texts.contains(given))
                AddLanguageString(LanguageWriter::LabelHash(label), texts.at(given).get<std::string>().c_str());
        }
    }
}

// With the menu fixtures' engine and front-end profiles.
struct ScreenTest : menutest::PackageFixture {
    ScreenTest()
    {
        gTheDALManager.Reset();
        LoadDemoTexts();
    }
    ~ScreenTest() override { ClearLanguageStrings(); }

    // Pushes the demo package; the screen factory makes its screen.
    template <class Screen>
    Screen* Push(const char* name)
    {
        mPackage = std::string(name) + ".fng";
        ScopedFEng::AddPackage(fng::WritePackage(DemoPackage(name)));
        feng->QueuePackagePush(mPackage.c_str(), 0);
        feng.Frame();
        return static_cast<Screen*>(FEPackageManager::Get()->FindScreen(mPackage.c_str()));
    }
    FEObject* Object(unsigned int hash) const { return FE::Object::FindObject(mPackage.c_str(), hash); }
    FEObject* Object(const char* name) const { return Object(FEHashUpper(name)); }
    std::string Text(unsigned int hash) const
    {
        const FEString* string = FE::String::FindString(mPackage.c_str(), hash);
        std::string out;
        if (string == nullptr) return "<none>";
        for (const short* c = string->string.GetString(); c != nullptr && *c != 0; ++c) out += static_cast<char>(*c);
        return out;
    }
    std::string Text(const char* name) const { return Text(FEHashUpper(name)); }
    // The current script's id of an object; 0 when it has none.
    unsigned long Script(unsigned int hash) const
    {
        const FEObject* o = Object(hash);
        return o != nullptr && o->pCurrentScript != nullptr ? o->pCurrentScript->ID : 0;
    }
    bool ScriptIs(const char* object, const char* script) const { return Script(FEHashUpper(object)) == FEHashUpper(script); }
    bool ScriptIs(unsigned int object, const char* script) const { return Script(object) == FEHashUpper(script); }
    unsigned long Texture(const char* name) const
    {
        const FEObject* o = Object(name);
        return o != nullptr ? o->Handle : 0;
    }
    bool Hidden(unsigned int hash) const
    {
        const FEObject* o = Object(hash);
        return o != nullptr && (o->Flags & FF_Hidden) != 0;
    }
    bool Hidden(const char* name) const { return Hidden(FEHashUpper(name)); }
    std::string mPackage;
};

}  // namespace ingametest
