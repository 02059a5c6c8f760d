// Script tests that run in a small clip tree: a root sprite and its child "menu".
#pragma once

#include <string>

#include "FytScriptClips.h"
#include "FytScriptFixture.h"

class FytClipScriptTest : public FytScriptTest {
protected:
    void SetUp() override
    {
        FytScriptTest::SetUp();
        root = clips.Sprite();
        menu = clips.Sprite(root, "menu");
    }
    void TearDown() override
    {
        clips.Release();
        FytScriptTest::TearDown();
    }
    // A member of a clip as Show gives it; "(none)" when absent.
    std::string Var(FytValue* clip, const char* name)
    {
        FytValue* v = Member(clip, name);
        return v ? Show(v) : "(none)";
    }
    FytScriptClips clips;
    FytCIH* root = nullptr;
    FytCIH* menu = nullptr;
};
