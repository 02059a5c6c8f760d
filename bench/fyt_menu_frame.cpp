// One game frame of a menu-sized UI movie played the way the front end plays
// it: an animation target of the auxiliary core simulates one 16 ms step and
// renders it, over a host whose geometry and strings draw nothing. The movie,
// made by our writer in memory, is one menu clip looping over two frames of
// 16 ms, so every step runs a movie frame: 12 three-state buttons, each in a
// clip with an onEnterFrame handler; 20 text fields bound to the menu's
// variables; 150 shapes in sprites nested 5 deep (the menu clip, then chains
// of four); a frame script of 205 opcodes on each frame. Reported: the time
// of SimulateFrame plus RenderFrame, and that time in per cent of the 16.7 ms
// frame of a 60 Hz game. It runs natively or emulated as build/run32 starts
// it: say which with the figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "fyt/FytAuxDoubles.h"
#include "fyt/FytInitParms.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/fytaux/AnimationPolicy.h"
#include "fyt/fytaux/Core.h"
#include "fyt/fytaux/IAnimationTarget.h"
#include "fyt/fytaux/NewDelete.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/scene/FytClipEvents.h"
#include "lib/FytMovieWriter.h"

namespace {

using namespace Qx::fytaux::runtime;

constexpr double kGameFrameMs = 1000.0 / 60.0;
constexpr int kButtons = 12, kFields = 20, kChainDepth = 4, kShapesPerSprite = 6, kChains = 6;
// Shapes drawn each frame: the chains', six on the menu itself and one per button.
constexpr long kShapesDrawn = kChains * kChainDepth * kShapesPerSprite + kShapesPerSprite + kButtons;
// Character ids.
constexpr int kUpShape = 1, kFont = 4, kButton = 5, kFirstField = 6;
constexpr int kFirstPanelShape = kFirstField + kFields;
constexpr int kInnermostSprite = kFirstPanelShape + kShapesPerSprite;
constexpr int kOutermostSprite = kInnermostSprite + kChainDepth - 1;
constexpr int kItemSprite = kOutermostSprite + 1;
constexpr int kMenuSprite = kItemSprite + 1;

FytSourceControl MenuPlace(int depth, int character, float x, float y, const std::string& name = {})
{
    FytSourceControl c;
    c.type = FytControlType_PlaceObject2;
    c.flags = FytPlaceObjectFlags_Character | FytPlaceObjectFlags_Matrix;
    c.depth = depth;
    c.characterId = character;
    c.matrix = {1, 0, 0, 1, x, y};
    if (!name.empty()) {
        c.name = name;
        c.flags |= FytPlaceObjectFlags_Name;
    }
    return c;
}

FytSourceControl MenuScript(const std::string& code)
{
    FytSourceControl c;
    c.type = FytControlType_DoAction;
    c.code = code;
    return c;
}

// 205 opcodes: a counter, the 20 texts (two of them change every frame),
// each item's position read, and some arithmetic on the counter.
std::string MenuFrameScript()
{
    std::string s = "Push \"n\"\nPushStringGetVar \"n\"\nPush 1\nAdd2\nSetVariable\n";
    for (int i = 0; i < kFields; ++i) {
        s += "Push \"t" + std::to_string(i) + "\", \"Item " + std::to_string(i) + ": \"\n";
        s += i < 2 ? "PushStringGetVar \"n\"\n" : "Push " + std::to_string(i) + "\n";
        s += "Add2\nSetVariable\n";
    }
    for (int i = 0; i < kButtons; ++i)
        s += "PushStringGetVar \"m" + std::to_string(i) + "\"\nPushStringGetMember \"_x\"\nPush 1\nAdd2\nPop\n";
    for (int i = 0; i < 10; ++i)
        s += "PushStringGetVar \"n\"\nPush " + std::to_string(i + 2) + "\nModulo\nPush 0\nEquals2\nPop\n";
    return s;
}

FytSourceMovie MenuMovie()
{
    FytSourceMovie m;
    m.millisecondsPerFrame = 16;
    m.characters.resize(kMenuSprite + 1);
    for (int i = 0; i < 3; ++i) {
        m.characters[kUpShape + i].type = FytCharacterType_Shape;
        m.characters[kUpShape + i].bounds = {0, 0, 160, 32};
    }
    m.characters[kFont].type = FytCharacterType_Font;
    m.characters[kFont].fontName = "Menu Sans";
    FytSourceCharacter& button = m.characters[kButton];
    button.type = FytCharacterType_Button;
    button.hitBounds = {0, 0, 160, 32};
    button.hitVertices = {0, 0, 160, 0, 160, 32, 0, 32};
    button.hitTriangles = {0, 1, 2, 0, 2, 3};
    button.records = {{FytCharacterButtonRecordState_Up | FytCharacterButtonRecordState_HitTest, kUpShape, 1},
                      {FytCharacterButtonRecordState_Over, kUpShape + 1, 1},
                      {FytCharacterButtonRecordState_Down, kUpShape + 2, 1}};
    button.conditions = {{8, "GetUrl \"FSCommand:select\", \"1\"\n"}};
    for (int i = 0; i < kFields; ++i) {
        FytSourceCharacter& field = m.characters[kFirstField + i];
        field.type = FytCharacterType_Text;
        field.bounds = {0, 0, 200, 24};
        field.fontId = kFont;
        field.fontHeight = 18;
        field.colour = 0xFFFFFFFFu;
        field.variable = "t" + std::to_string(i);
    }
    for (int i = 0; i < kShapesPerSprite; ++i) {
        m.characters[kFirstPanelShape + i].type = FytCharacterType_Shape;
        m.characters[kFirstPanelShape + i].bounds = {0, 0, 40, 40};
    }
    // Each sprite of a chain holds six shapes and, but for the innermost, the next one in.
    for (int level = 0; level < kChainDepth; ++level) {
        const int id = kInnermostSprite + level;
        std::vector<FytSourceControl> controls;
        for (int i = 0; i < kShapesPerSprite; ++i) controls.push_back(MenuPlace(i + 1, kFirstPanelShape + i, 8.0f * i, 4));
        if (level > 0) controls.push_back(MenuPlace(10, id - 1, 2, 6));
        m.characters[id].type = FytCharacterType_Sprite;
        m.characters[id].frames = {FytSourceFrame{controls}};
    }
    m.characters[kItemSprite].type = FytCharacterType_Sprite;
    m.characters[kItemSprite].frames = {FytSourceFrame{{MenuPlace(1, kButton, 0, 0)}}};

    // The menu: its shapes, the chains, the items and the fields, then the script.
    std::vector<FytSourceControl> first;
    for (int i = 0; i < kShapesPerSprite; ++i) first.push_back(MenuPlace(1 + i, kFirstPanelShape + i, 60.0f * i, 0));
    for (int i = 0; i < kChains; ++i) first.push_back(MenuPlace(10 + i, kOutermostSprite, 100.0f * i, 20));
    for (int i = 0; i < kButtons; ++i) {
        FytSourceControl item = MenuPlace(20 + i, kItemSprite, 40, 80.0f + 30.0f * i, "m" + std::to_string(i));
        item.events = std::vector<FytSourceEventBlock>{
            {kFytEventLoad, 0, "Push \"k\", 0\nSetVariable\n"},
            {kFytEventEnterFrame, 0, "Push \"k\"\nPushStringGetVar \"k\"\nPush 1\nAdd2\nSetVariable\n"}};
        item.flags |= FytPlaceObjectFlags_Actions;
        first.push_back(item);
    }
    for (int i = 0; i < kFields; ++i) first.push_back(MenuPlace(40 + i, kFirstField + i, 320, 60.0f + 20.0f * i));
    first.push_back(MenuScript(MenuFrameScript()));
    m.characters[kMenuSprite].type = FytCharacterType_Sprite;
    m.characters[kMenuSprite].frames = {FytSourceFrame{first}, FytSourceFrame{{MenuScript(MenuFrameScript())}}};

    // The root places the menu once, its counter set as it loads; counts()
    // tells the benchmark that the script and the handlers ran.
    FytSourceControl menu = MenuPlace(1, kMenuSprite, 0, 0, "menu");
    menu.events = std::vector<FytSourceEventBlock>{{kFytEventLoad, 0, "Push \"n\", 0\nSetVariable\n"}};
    menu.flags |= FytPlaceObjectFlags_Actions;
    m.frames = {FytSourceFrame{{menu, MenuScript("DefineFunction \"counts\", (), countsEnd\n"
                                                 "PushStringGetVar \"menu\"\nPushStringGetMember \"n\"\n"
                                                 "Push \",\"\nAdd2\n"
                                                 "PushStringGetVar \"menu\"\nPushStringGetMember \"m11\"\n"
                                                 "PushStringGetMember \"k\"\nAdd2\nReturn\n"
                                                 "countsEnd:\n")}}};
    return m;
}

void BM_MenuFrame(benchmark::State& state)
{
    FytMovieImages images;
    std::string error;
    if (!FytWriteMovie(MenuMovie(), &images, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    fytaux_test::gAuxQuiet = true;
    fytaux_test::TestGame game;
    fytaux_test::MemoryAssetPackageFactory packages;
    fytaux_test::RecordingGeometryFactory geometry;
    fytaux_test::RecordingStringFactory strings;
    packages.Offer("menu", {images.image, images.constFile, {}, true});
    AnimationPolicy policy;
    policy.mpAssetPackageFactory = &packages;
    policy.mpGeometryFactory = &geometry;
    policy.mpStringFactory = &strings;
    Core::AttachGame(&game);
    const CoreInitParams params;
    Core* core = Core::CreateInstance(&params, &policy);
    IAnimationTarget* target = core->CreateAnimationTarget(nullptr);
    target->LoadRootAnimation("menu");
    for (int i = 0; i < 8 && !target->IsRootAnimationLoaded(); ++i) target->SimulateFrame(FytAnimLevel_ALL);
    if (!target->IsRootAnimationLoaded()) state.SkipWithError("the menu movie did not load");
    // Past the first frames, whose placements and layouts happen once.
    for (int i = 0; i < 8; ++i) target->SimulateFrame(FytAnimLevel_ALL), target->RenderFrame(FytAnimLevel_ALL);
    // One frame drawn into the log: every shape, button and field draws, the
    // script and the handlers run once a step.
    char before[32] = "", after[32] = "";
    target->CallScriptFunction("counts", before, sizeof(before), nullptr, 0);
    fytaux_test::gAuxQuiet = false;
    fytaux_test::gAuxDrawLog.clear();
    target->SimulateFrame(FytAnimLevel_ALL);
    target->RenderFrame(FytAnimLevel_ALL);
    fytaux_test::gAuxQuiet = true;
    target->CallScriptFunction("counts", after, sizeof(after), nullptr, 0);
    long geometries = 0, texts = 0;
    for (const std::string& line : fytaux_test::gAuxDrawLog) (line.rfind("geo", 0) == 0 ? geometries : texts) += 1;
    const long shapes = kShapesDrawn;
    if (geometries != shapes || texts != kFields) {
        const std::string why = "a frame drew " + std::to_string(geometries) + " shapes and " + std::to_string(texts) +
                                " texts, not " + std::to_string(shapes) + " and " + std::to_string(kFields);
        state.SkipWithError(why.c_str());
    }
    state.SetLabel(std::string("counts ") + before + " then " + after);

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        target->SimulateFrame(FytAnimLevel_ALL);
        target->RenderFrame(FytAnimLevel_ALL);
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["frame_us"] = us;
    state.counters["percent_of_60Hz_frame"] = us / (kGameFrameMs * 10.0);

    FYTAUX_DELETE(target, kFytAuxAllocatorCore);
    Core::DeleteInstance();
    Core::Shutdown();
    gFytFuncs = FytUserFunctions();
    fytaux_test::gAuxQuiet = false;
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
