// The demo disc's HUD package (data/demo/hud/HUD_SingleRace.json, written by
// the HUD package writer) handed to the package manager under any HUD
// package name, for tests that build HUDs on a ScopedFEng; and the texts
// and scripts of its objects.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEString.h"
#include "lib/HudPackageWriter.h"
#include "support/ScopedFEng.h"

namespace HudTestPackage {

// The demo HUD's package source, parsed.
inline fng::Package DemoPackage()
{
    std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/hud/HUD_SingleRace.json");
    std::stringstream text;
    text << in.rdbuf();
    fng::Package package;
    std::string error;
    EXPECT_TRUE(HudPackageWriter::ParseHudPackage(text.str(), package, error)) << error;
    return package;
}

// Adds the demo HUD under `fileName` ("HUD_Player1.fng"); with a ScopedFEng
// in place, a HUD made afterwards pushes it.
inline void AddDemoHud(const char* fileName)
{
    fng::Package package = DemoPackage();
    std::string name = fileName;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".fng") == 0) name.resize(name.size() - 4);
    package.name = name;
    ScopedFEng::AddPackage(fng::WritePackage(package));
}

// The text of a string object of a pushed package ("" when there is none).
inline std::string TextOf(const char* package, const char* object)
{
    const FEString* string = FE::String::FindString(package, FEHashUpper(object));
    std::string out;
    if (string == nullptr) return out;
    for (const short* c = string->string.GetString(); c != nullptr && *c != 0; ++c) out += static_cast<char>(*c);
    return out;
}

inline bool ScriptIs(const char* package, const char* object, const char* script)
{
    return FE::Object::IsScriptSet(package, FEHashUpper(object), FEHashUpper(script));
}

}  // namespace HudTestPackage
