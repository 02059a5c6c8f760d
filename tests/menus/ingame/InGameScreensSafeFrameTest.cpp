// The demo disc's in-race packages (the pause menu, the results and their
// statistics page, the HUD of one to four players) keep every text inside the
// TV's safe frame, the middle 90 % of the 640 x 480 they are laid out in: each
// String measured with the demo font as the game lays it out (its English
// label's text, or its own), placed under its groups. A String the game fills
// in later keeps its anchor inside. The HUD's panels (its images, the
// minimap's and the gauges' among them) lie inside it too: each centred on
// its place at its size. Hidden art the game places itself (the minimap's
// markers) and a fade over the whole screen are not panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "frontend/FEngTextMeasure.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/fonts/FontMetrics.h"
#include "lib/GlyphFontWriter.h"
#include "lib/HudPackageWriter.h"
#include "menus/ingame/InGameScreenFixture.h"

namespace {

constexpr float kHalfWidth = 288.0f, kHalfHeight = 216.0f;

struct Outside {
    std::string where;
    float x0, y0, x1, y1;
};

using Names = std::map<unsigned long, std::string>;

constexpr float kScreenWidth = 640.0f, kScreenHeight = 480.0f;

bool OutsideFrame(float x0, float y0, float x1, float y1)
{
    return x0 < -kHalfWidth || x1 > kHalfWidth || y0 < -kHalfHeight || y1 > kHalfHeight;
}

// The texts (and with `panels` the images) under `first`, outside the frame;
// `strings` and `images` count those measured.
struct Measured {
    int strings = 0, images = 0;
};

void Walk(const FEObject* first, float x, float y, const Names& names, std::vector<Outside>& out, Measured& seen,
          bool panels)
{
    for (const FEObject* o = first; o != nullptr; o = o->GetNextObject()) {
        if (o->DataSize < sizeof(FEObjData)) continue;
        const FEObjData* data = o->GetObjData();
        const float ox = x + data->Pos.x, oy = y + data->Pos.y;
        const auto known = names.find(o->NameHash);
        const std::string name = known != names.end() ? known->second : std::to_string(o->NameHash);
        if (o->Type == FE_Group) {
            Walk(static_cast<const FEGroup*>(o)->GetFirstChild(), ox, oy, names, out, seen, panels);
            continue;
        }
        if (panels && (o->Type == FE_Image || o->Type == FE_MultiImage)) {
            const float w = std::fabs(data->Size.x) / 2, h = std::fabs(data->Size.y) / 2;
            const bool fade = 2 * w >= kScreenWidth && 2 * h >= kScreenHeight;
            if ((o->Flags & FF_Hidden) != 0 || fade) continue;
            ++seen.images;
            if (OutsideFrame(ox - w, oy - h, ox + w, oy + h)) out.push_back({name, ox - w, oy - h, ox + w, oy + h});
            continue;
        }
        if (o->Type != FE_String) continue;
        const FEString* string = static_cast<const FEString*>(o);
        FETextExtent e;
        if (!FEngMeasureText(string, true, kMeasureLayout, true, e)) {
            out.push_back({name + " (its font is not loaded)", ox, oy, ox, oy});
            continue;
        }
        ++seen.strings;
        if ((string->Format & kFormatWordWrap) != 0 && string->MaxWidth > 0)
            e.width = std::min(e.width, static_cast<float>(string->MaxWidth));
        const float x0 = ox + e.xOffset, y0 = oy + e.yOffset;
        const float x1 = x0 + e.width, y1 = y0 + e.height;
        if (OutsideFrame(std::min(x0, ox), std::min(y0, oy), std::max(x1, ox), std::max(y1, oy)))
            out.push_back({name, x0, y0, x1, y1});
    }
}

struct InGameScreensSafeFrame : ingametest::ScreenTest {
    // The texts of the package pushed, outside the safe frame. It is pushed
    // under a name of its own: no screen of the game's takes it.
    std::vector<Outside> OutsideOf(fng::Package package, Measured& seen, bool panels = false)
    {
        const std::string named = package.name;
        package.name = "Measured_" + named;
        mPackage = package.name + ".fng";
        ScopedFEng::AddPackage(fng::WritePackage(package));
        feng->QueuePackagePush(mPackage.c_str(), 0);
        feng.Frame();
        std::vector<Outside> out;
        const FEPackage* p = feng->FindPackage(mPackage.c_str());
        EXPECT_NE(p, nullptr) << mPackage;
        Names names;
        for (const fng::Object& o : package.objects)
            names[o.nameHash != 0 ? o.nameHash : FEHashUpper(o.name.c_str())] = named + ": " + o.name;
        if (p != nullptr) Walk(static_cast<const FEObject*>(p->Objects.GetHead()), 0.0f, 0.0f, names, out, seen, panels);
        return out;
    }
    const TestFont font{GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR)};
};

TEST_F(InGameScreensSafeFrame, EveryTextOfThePauseResultsAndHudPackagesLiesInsideIt)
{
    std::vector<fng::Package> packages;
    for (const char* name : {"FePauseMain", "FePostRaceResults", "FePostStages"})
        packages.push_back(ingametest::DemoPackage(name));
    fng::Package hud;
    std::string error;
    ASSERT_TRUE(HudPackageWriter::ParseHudPackage(ingametest::ReadDemo("hud/HUD_SingleRace.json"), hud, error)) << error;
    packages.push_back(hud);
    for (const fng::Package& package : packages) {
        Measured seen;
        for (const Outside& o : OutsideOf(package, seen))
            ADD_FAILURE() << o.where << " at (" << o.x0 << ", " << o.y0 << ")-(" << o.x1 << ", " << o.y1 << ")";
        EXPECT_GT(seen.strings, 3) << package.name << ": its texts were measured";
    }
}

TEST_F(InGameScreensSafeFrame, EveryTextAndPanelOfTheHudOfOneToFourPlayersLiesInsideIt)
{
    std::vector<fng::Package> packages;
    std::string error;
    ASSERT_TRUE(HudPackageWriter::ParseHudPackages(ZYL_DEMO_DATA_DIR, packages, error)) << error;
    std::vector<std::string> names;
    for (const fng::Package& package : packages) {
        names.push_back(package.name);
        Measured seen;
        for (const Outside& o : OutsideOf(package, seen, true))
            ADD_FAILURE() << o.where << " at (" << o.x0 << ", " << o.y0 << ")-(" << o.x1 << ", " << o.y1 << ")";
        EXPECT_GT(seen.strings, 3) << package.name << ": its texts were measured";
        EXPECT_GT(seen.images, 3) << package.name << ": its panels were measured";
    }
    for (const char* layout : {"HUD_SingleRace", "HUD_Player1", "HUD_Player2", "HUD_QUAD_Player1", "HUD_QUAD_Player2",
                               "HUD_QUAD_Player3", "HUD_QUAD_Player4"})
        EXPECT_NE(std::find(names.begin(), names.end(), layout), names.end()) << layout;
}

// A language table's UTF-8 text as the engine's 16-bit characters.
std::vector<short> Wide(const char* utf8)
{
    std::vector<short> out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
        const int extra = *p >= 0xE0 ? 2 : *p >= 0xC0 ? 1 : 0;
        unsigned int c = *p++ & (extra == 2 ? 0x0Fu : extra == 1 ? 0x1Fu : 0x7Fu);
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i) c = (c << 6) | (*p++ & 0x3Fu);
        out.push_back(static_cast<short>(c));
    }
    out.push_back(0);
    return out;
}

// Where an object lies under its groups, and the object (a String, or null).
struct Placed {
    float x = 0.0f;
    FEString* string = nullptr;
    const FEObject* object = nullptr;
};

bool Find(FEObject* first, float x, unsigned long hash, Placed& out)
{
    for (FEObject* o = first; o != nullptr; o = o->GetNextObject()) {
        if (o->DataSize < sizeof(FEObjData)) continue;
        const float ox = x + o->GetObjData()->Pos.x;
        if (o->NameHash == hash) {
            out = {ox, o->Type == FE_String ? static_cast<FEString*>(o) : nullptr, o};
            return true;
        }
        if (o->Type == FE_Group && Find(static_cast<FEGroup*>(o)->GetFirstChild(), ox, hash, out)) return true;
    }
    return false;
}

// The race information's captions, in every language of the disc, end
// before the clock or the number beside them begins: the French "Temps du
// tour" ran into its time.
TEST_F(InGameScreensSafeFrame, TheHudsCaptionsEndBeforeTheirValuesInEveryLanguage)
{
    struct Row {
        const char* caption;
        std::vector<unsigned int> labels;  // each the game may print there
        const char* value;
    };
    const Row rows[] = {
        {"RACE_INFO_CURRENT_LAP_TEXT", {0x5EBFF628u, 0x6633AA01u}, "RACE_INFO_CURRENT_LAP_TIME"},
        {"RACE_INFO_BEST_LAP_TEXT", {0xAA9DE1BAu, 0x7A2417A3u}, "RACE_INFO_BEST_LAP_TIME"},
        {"LAP_TEXT", {0x8569A51Cu}, "ZYL09_RACE_INFO"},
    };
    constexpr float kGap = 4.0f;
    fng::Package hud;
    std::string error;
    ASSERT_TRUE(HudPackageWriter::ParseHudPackage(ingametest::ReadDemo("hud/HUD_SingleRace.json"), hud, error)) << error;
    Measured seen;
    OutsideOf(hud, seen);
    FEPackage* p = feng->FindPackage(mPackage.c_str());
    ASSERT_NE(p, nullptr);
    FEObject* first = static_cast<FEObject*>(p->Objects.GetHead());
    for (const char* language : {"ENGLISH", "FRENCH", "GERMAN", "ITALIAN", "SPANISH", "DUTCH", "JAPANESE"}) {
        ClearLanguageStrings();
        ingametest::LoadDemoTexts(language);
        for (const Row& row : rows) {
            Placed caption, value;
            ASSERT_TRUE(Find(first, 0.0f, FEHashUpper(row.caption), caption) && caption.string != nullptr) << row.caption;
            ASSERT_TRUE(Find(first, 0.0f, FEHashUpper(row.value), value)) << row.value;
            for (unsigned int label : row.labels) {
                // Measured as the game prints it: the label's text in the language.
                const std::vector<short> text = Wide(GetLocalizedString(label));
                caption.string->SetString(text.data());
                FETextExtent e;
                ASSERT_TRUE(FEngMeasureText(caption.string, false, kMeasureLayout, true, e));
                EXPECT_LE(caption.x + e.xOffset + e.width + kGap, value.x)
                    << language << ": " << row.caption << " with label 0x" << std::hex << label;
            }
        }
    }
    // The new best lap's star stands beside its clock, not over it.
    Placed clock, star;
    ASSERT_TRUE(Find(first, 0.0f, FEHashUpper("RACE_INFO_BEST_LAP_TIME"), clock) && clock.string != nullptr);
    ASSERT_TRUE(Find(first, 0.0f, FEHashUpper("BEST_LAP_STAR_GROUP"), star));
    const FEObject* picture = static_cast<const FEGroup*>(star.object)->GetFirstChild();
    ASSERT_NE(picture, nullptr);
    FETextExtent e;
    ASSERT_TRUE(FEngMeasureText(clock.string, false, kMeasureLayout, true, e));
    EXPECT_LE(clock.x + e.xOffset + e.width, star.x - std::fabs(picture->GetObjData()->Size.x) / 2);
    ClearLanguageStrings();
    ingametest::LoadDemoTexts();
}

}  // namespace
