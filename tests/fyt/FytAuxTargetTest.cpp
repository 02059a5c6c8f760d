// Animation targets of the auxiliary core: movies loaded through the game's
// asset packages and handed over at the next simulated frame, their shapes
// and bitmaps made by the game's factories, input buffered from the host,
// script calls, and what a target leaves when it goes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FytAuxFixture.h"
#include "fyt/fytaux/AnimationPackage.h"
#include "fyt/FytInputTypes.h"
#include "fyt/movie/FytFilterMovie.h"
#include "fyt/scene/FytInputWords.h"
#include "host/os/OSReport.h"
#include "lib/FytSavedInputWriter.h"

namespace {

using namespace Qx::fytaux::runtime;
using fytaux_test::AuxLogLines;
using fytaux_test::gAuxLog;
using Lines = std::vector<std::string>;

// The report hook is a plain function pointer with no context argument, so the texts it catches
// have to land in a global. SetUp empties it, which lets a test count the reports as its own.
std::vector<std::string> gTargetReports;
void TargetReportHook(const char* text) { gTargetReports.push_back(text); }

// Each test offers movies by name, makes a target, asks it to load, and then steps SimulateFrame
// and RenderFrame by hand. What the core did in between is read back from gAuxLog as text lines.
// The log keeps growing until it is cleared, so a test clears it just before the step it wants to
// look at.
class FytAuxTargetTest : public FytAuxTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the tests use its packages, game and core from
        // their first line.
        FytAuxTest::SetUp();
        gTargetReports.clear();
    }
    // What reached the runtime's input, one line per recorded input.
    static Lines Inputs(const fytaux_test::TestSavedInputs& saved)
    {
        // Records are told apart by length. Eight bytes hold a button word in the last four,
        // unless the byte at offset 4 marks a screen grab or a checkpoint. Sixteen bytes are a
        // stick position, and 24 bytes are a sample with the same structure at its end. Records of
        // other lengths give no line.
        Lines out;
        for (const auto& r : saved.records) {
            if (r.size() == 8 && r[4] != kFytSavedInputKindScreenGrab && r[4] != kFytSavedInputKindCheckpoint) {
                uint32_t w;
                std::memcpy(&w, r.data() + 4, 4);
                // The word is split as type from bit 17 up, state in bits 14 to 16 and controller
                // in bits 10 to 13. The low ten bits are left out, so a difference there does not
                // show.
                out.push_back("word " + std::to_string(w >> 17) + " " + std::to_string((w >> 14) & 7) + " " +
                              std::to_string((w >> 10) & 15));
            } else if (r.size() == 16 || r.size() == 24) {
                FytAnalogStickInfo info;
                // Counting back from the end serves both lengths: offset 0 in a 16-byte record,
                // offset 8 in a 24-byte one.
                std::memcpy(&info, r.data() + (r.size() - 16), sizeof(info));
                char line[96];
                std::snprintf(line, sizeof(line), "%s %.2f %.2f %d %d", r.size() == 16 ? "stick" : "sample",
                              info.fXAxisValue, info.fYAxisValue, info.nController, int(info.nSide));
                out.push_back(line);
            }
        }
        return out;
    }
    // Gives the line that Inputs would print for this button event. It must take the word apart
    // exactly as Inputs does, or equal events would compare as different.
    static std::string Word(long type, long state, long controller)
    {
        const uint32_t w = FytButtonWord(type, state, controller);
        return "word " + std::to_string(w >> 17) + " " + std::to_string((w >> 14) & 7) + " " +
               std::to_string((w >> 10) & 15);
    }
};

TEST_F(FytAuxTargetTest, ARootMovieArrivesThroughItsPackageAndDrawsThroughTheGamesGeometry)
{
    Offer("main", FytAuxRootMovie(), {{1, {0}}});
    auto* target = Target();
    EXPECT_STREQ(target->GetObjectType(), "IAnimationTarget");
    target->LoadRootAnimation("main");
    // The call only files the request. Nothing is loaded until frames have been simulated.
    EXPECT_FALSE(target->IsRootAnimationLoaded());
    ASSERT_TRUE(Settle(target));
    EXPECT_EQ(target->GetBackgroundColor(), 0x00336699u);
    long width = 0, height = 0;
    target->GetAnimationSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // The constant file goes once the runtime has the movie; the image stays.
    EXPECT_EQ(AuxLogLines("asset freed"), (Lines{"asset freed main -1"}));

    // The old text shows that the script's answer really overwrites the buffer.
    char result[16] = "stale";
    target->CallScriptFunction("getStatus", result, sizeof(result), nullptr, 0);
    EXPECT_STREQ(result, "Hello");
    // Four bytes leave room for three characters and the terminator, so "Hello" is cut to "Hel"
    // and not written past the end.
    char small[4];
    target->CallScriptFunction("getStatus", small, sizeof(small), nullptr, 0);
    EXPECT_STREQ(small, "Hel");

    // Clearing here also drops the line about the constant file, which is why asset -1 is not
    // listed again when the target is destroyed below.
    gAuxLog.clear();
    target->RenderFrame(FytAnimLevel_ALL);
    EXPECT_EQ(AuxLogLines("geo"), (Lines{"geo 1 mask 0 depth 0"}));

    // Unloading empties the root; the runtime keeps the file until the target goes.
    target->UnloadRootAnimation();
    // The comma operator runs both calls in each pass, so the simulation and the render side each
    // get four frames to let go of the movie.
    for (int i = 0; i < 4; ++i) target->SimulateFrame(FytAnimLevel_ALL), target->RenderFrame(FytAnimLevel_ALL);
    EXPECT_FALSE(target->IsRootAnimationLoaded());
    EXPECT_TRUE(AuxLogLines("package released").empty());
    Destroy(target);
    EXPECT_EQ(AuxLogLines("geo freed"), (Lines{"geo freed 1"}));
    // The shape's own data, asset 1, goes before the movie image, asset -2.
    EXPECT_EQ(AuxLogLines("asset freed"), (Lines{"asset freed main 1", "asset freed main -2"}));
    EXPECT_EQ(AuxLogLines("package released"), (Lines{"package released main"}));
}

TEST_F(FytAuxTargetTest, ATargetGoingAwayLeavesTheOthersDrawing)
{
    Offer("main", FytAuxRootMovie(), {{1, {0}}});
    auto* going = Target();
    auto* staying = Target();
    // Both targets show the same movie and are fully loaded before one goes, so the survivor has
    // something that the other's end could disturb.
    for (auto* t : {going, staying}) {
        t->LoadRootAnimation("main");
        ASSERT_TRUE(Settle(t));
    }
    Destroy(going);
    // The runtime's one render list serves every target: it records again.
    staying->SimulateFrame(FytAnimLevel_ALL);
    gAuxLog.clear();
    staying->RenderFrame(FytAnimLevel_ALL);
    EXPECT_EQ(AuxLogLines("geo"), (Lines{"geo 1 mask 0 depth 0"}));
}

// A zero in either dimension keeps IsRootAnimationLoaded false, although the movie's script is
// present and answers calls. A caller therefore can't take the flag as a sign that the script is
// missing.
TEST_F(FytAuxTargetTest, TheRootIsLoadedOnlyWithASizeInBothDimensions)
{
    const struct {
        uint32_t width, height;
        bool loaded;
    } cases[] = {{640, 480, true}, {0, 480, false}, {640, 0, false}};
    for (const auto& c : cases) {
        FytSourceMovie movie = FytAuxRootMovie();
        movie.width = c.width;
        movie.height = c.height;
        // Each case gets a name of its own, such as m0x480, so no case can pick up the movie
        // offered for another.
        const std::string name = "m" + std::to_string(c.width) + "x" + std::to_string(c.height);
        Offer(name, movie);
        auto* target = Target();
        target->LoadRootAnimation(name.c_str());
        // The number of frames is fixed because two of the three cases never report the root as
        // loaded.
        for (int i = 0; i < 4; ++i) target->SimulateFrame(FytAnimLevel_ALL);
        char status[8] = "";
        target->CallScriptFunction("getStatus", status, sizeof(status), nullptr, 0);
        EXPECT_STREQ(status, "Hello") << name;  // it is there either way
        EXPECT_EQ(target->IsRootAnimationLoaded(), c.loaded) << name;
        Destroy(target);
    }
}

// The shape is character 1 and the added bitmap is character 2. Asset 1 holds the shape's data,
// whose content 2 leads to the texture made from asset 2, so the draw line ends in "texture 2".
TEST_F(FytAuxTargetTest, TexturedShapesFindTheirMoviesTexturesThroughThePackagesTable)
{
    FytSourceCharacter bitmap;
    bitmap.type = FytCharacterType_Bitmap;
    FytSourceMovie movie = FytAuxRootMovie({bitmap});
    movie.characters[1].flags = 1;  // drawn with a texture
    // The shape's data names texture 2, the bitmap.
    Offer("main", movie, {{1, {2}}, {2, {0}}});
    auto* target = Target();
    target->LoadRootAnimation("main");
    ASSERT_TRUE(Settle(target));
    gAuxLog.clear();
    target->RenderFrame(FytAnimLevel_ALL);
    EXPECT_EQ(AuxLogLines("geo"), (Lines{"geo 1 mask 0 depth 0 texture 2"}));
    Destroy(target);
    EXPECT_EQ(AuxLogLines("geo freed"), (Lines{"geo freed 1"}));
    EXPECT_EQ(AuxLogLines("package released"), (Lines{"package released main"}));
    // Textures go on the render side, at the latest with the runtime.
    Core::DeleteInstance();
    EXPECT_EQ(AuxLogLines("texture freed"), (Lines{"texture freed 2"}));
}

// Input calls are held until the next SimulateFrame, which first hands over finished loads and
// then replays the input in call order. The saved-input recorder in the policy serves as the
// witness of what arrived.
TEST_F(FytAuxTargetTest, InputQueuedBetweenFramesArrivesInOrderAfterTheFinishedLoad)
{
    fytaux_test::TestSavedInputs saved;
    saved.saving = true;
    // The policy starts as a copy of the core's default, so setting the recorder does not touch
    // other targets.
    AnimationPolicy recording(&Impl().mDefaultAnimationPolicy);
    recording.mpSavedInputs = &saved;
    packages.answer = fytaux_test::MemoryAssetPackageFactory::Later;
    Offer("main", FytAuxRootMovie());
    auto* target = Target(&recording);
    // The target keeps the pointer and not a copy. The policy and its recorder are locals and must
    // outlive the target, hence the Destroy at the end of the test.
    EXPECT_EQ(target->GetPolicy(), &recording);
    target->LoadRootAnimation("main");
    target->SimulateFrame(FytAnimLevel_ALL);  // the package is asked for
    // The load is now finished but still waits for a frame, just like the input queued below.
    packages.CompleteAll();
    saved.records.clear();  // the built-in movie's checkpoint

    target->QueueKeyboardInput(65, true);
    target->QueueKeyboardInput(65, false);
    target->QueueMouseButtonInput(true);
    target->QueueMouseWheelInput(3, true);
    target->QueueMouseWheelInput(3, false);
    target->QueueMouseMoveInput(5, 6);
    target->QueueControllerInput(1, FytInputType_PadA, true);
    // A stick gives two records, a pressed button word and then the position. Controller 0 arrives
    // as 2, so gamepads are counted from 2 at the runtime. The last argument differs between the
    // two stick calls, yet both words carry the pressed state.
    target->QueueAnalogStickInput(0, 1, 0.5f, -0.5f, false);
    target->QueueAnalogStickInput(2, 0, 0.25f, 0.75f, true);
    // A trigger gives a single sample with the left one on the x axis and the right one on the y
    // axis: 0.75 on L2 arrives as "0.75 0.00", 0.25 on R2 as "0.00 0.25".
    target->QueueAnalogTriggerInput(1, FytInputType_PadL2, 0.75f);
    target->QueueAnalogTriggerInput(1, FytInputType_PadR2, 0.25f);
    // PadY is not an analog trigger, so this call leaves no line.
    target->QueueAnalogTriggerInput(1, FytInputType_PadY, 0.5f);
    target->QueueCustomEvent(nullptr);
    EXPECT_TRUE(saved.records.empty()) << "nothing reaches the runtime before the frame";
    gAuxLog.clear();
    target->SimulateFrame(FytAnimLevel_ALL);

    // Thirteen calls give twelve lines. The two sticks count double, while the mouse move, the
    // PadY trigger and the null custom event show nothing. For the wheel, the type field carries
    // the amount 3 and the state carries the direction.
    EXPECT_EQ(Inputs(saved), (Lines{Word(65, FytInputState_Pressed, FytInputController_Keyboard),
                                    Word(65, FytInputState_Released, FytInputController_Keyboard),
                                    Word(FytInputType_MouseButton0, FytInputState_Pressed, FytInputController_Mouse),
                                    Word(3, FytInputState_WheelUp, FytInputController_Mouse),
                                    Word(3, FytInputState_WheelDown, FytInputController_Mouse),
                                    Word(FytInputType_PadA, FytInputState_Pressed, FytInputController_Gamepad0 + 1),
                                    Word(FytInputType_RightAnalogStick, FytInputState_Pressed, 2),
                                    "stick 0.50 -0.50 2 502",
                                    Word(FytInputType_LeftAnalogStick, FytInputState_Pressed, 4),
                                    "stick 0.25 0.75 4 501",
                                    "sample 0.75 0.00 3 308",
                                    "sample 0.00 0.25 3 309"}));
    // The finished load went to the runtime before the first input.
    ASSERT_FALSE(gAuxLog.empty());
    // rfind with position 0 is a test for a prefix. The log was cleared before the frame, so its
    // first line is the first thing that the frame did.
    EXPECT_EQ(gAuxLog.front().rfind("asset buffer main", 0), 0u) << gAuxLog.front();
    // Nothing waits for the next frame.
    saved.records.clear();
    target->SimulateFrame(FytAnimLevel_ALL);
    EXPECT_TRUE(Inputs(saved).empty());
    Destroy(target);
}

TEST_F(FytAuxTargetTest, APolicyThatPlaysSavedInputsStartsThePlayback)
{
    fytaux_test::TestSavedInputs saved;
    saved.playing = true;
    FytSavedInputWriter writer;
    // One screen grab at 0 is the entire stream, so playback has an end that a few frames can
    // reach.
    writer.ScreenGrab(0);
    saved.stream = writer.Bytes();
    AnimationPolicy playing(&Impl().mDefaultAnimationPolicy);
    playing.mpSavedInputs = &saved;
    Offer("main", FytAuxRootMovie());
    auto* target = Target(&playing);
    // Playback begins when the target is made, before any movie has been asked for.
    EXPECT_TRUE(FytSavedInputPlaybackActive());
    target->LoadRootAnimation("main");
    // The loop stops as soon as playback ends. Four frames are the limit, so a playback that never
    // ends fails the check below and does not hang the test.
    for (int i = 0; i < 4 && FytSavedInputPlaybackActive(); ++i) target->SimulateFrame(FytAnimLevel_ALL);
    EXPECT_FALSE(FytSavedInputPlaybackActive());
    Destroy(target);
}

// Finished loads are handed over last in, first out. Oldest first, the answers come as b image, b
// constants, a image, a constants, so a finishes last and is handed over first. Newest first, they
// come as a constants, a image, b constants, b image, and b is handed over first.
TEST_F(FytAuxTargetTest, MoviesFinishedBetweenTwoFramesReachTheRuntimeNewestFirst)
{
    // The loader asks for b first. Answered oldest first, a completes last;
    // answered newest first (each package's constant file before its image), b does.
    const struct {
        bool constFirst;
        const char* last;
        const char* first;
    } cases[] = {{false, "a", "b"}, {true, "b", "a"}};
    for (const auto& c : cases) {
        gAuxLog.clear();
        packages.answer = fytaux_test::MemoryAssetPackageFactory::Later;
        // Holding back the assets as well splits the load into two steps, so that the test can
        // choose the order in which the assets arrive.
        packages.assetsLater = true;
        Offer("a", FytAuxRootMovie());
        Offer("b", FytAuxRootMovie());
        auto* target = Target();
        target->LoadRootAnimation("a");
        target->LoadInternalAnimation("b", "_level1");
        target->SimulateFrame(FytAnimLevel_ALL);
        EXPECT_EQ(AuxLogLines("package opened"), (Lines{"package opened b", "package opened a"}));
        packages.CompleteAll();  // both packages open; their assets are asked for
        // The flag reverses the order of the answers. The first call could not do this job, since
        // the assets are requested only once the packages are open.
        packages.CompleteAll(c.constFirst);
        EXPECT_TRUE(AuxLogLines("asset buffer").empty());
        target->SimulateFrame(FytAnimLevel_ALL);
        const std::string last = c.last, first = c.first;
        // Within one movie the image goes to the runtime before the constant file, whichever of
        // them arrived first.
        EXPECT_EQ(AuxLogLines("asset buffer"), (Lines{"asset buffer " + last + " -2", "asset buffer " + last + " -1",
                                                      "asset buffer " + first + " -2", "asset buffer " + first + " -1"}))
            << c.constFirst;
        ASSERT_TRUE(Settle(target)) << c.constFirst;
        char status[8] = "";
        // The fourth argument names the level to ask. b lives in _level1, so this shows that the
        // second movie runs too and not just the root.
        target->CallScriptFunction("getStatus", status, sizeof(status), "_level1", 0);
        EXPECT_STREQ(status, "Hello") << c.constFirst;
        Destroy(target);
        EXPECT_EQ(AuxLogLines("package released").size(), 2u) << c.constFirst;
    }
}

TEST_F(FytAuxTargetTest, AFailedLoadEndsAtOnceAndGivesBackWhatArrived)
{
    // The failure message goes out as a trace, so trace output has to be on for game.traces to
    // receive it.
    core->SetTraceOutputEnabled(true);
    const char* failed = "Fyt: movie \"main\" could not be read\n";
    struct Case {
        const char* what;
        fytaux_test::MemoryAssetPackageFactory::Answer answer;
        std::vector<long> failing;
        bool atOnce;  // reported within the frame that asked
        Lines freed;
    };
    // With an image that fails first, the constant file is still to come, and the report waits for
    // a later frame. When the constant file fails last, nothing is outstanding and the report
    // falls in the same frame. Whatever did arrive is freed along with the package; a package that
    // never opened leaves nothing to free.
    const Case cases[] = {
        {"the package does not open", fytaux_test::MemoryAssetPackageFactory::FailOpen, {}, true, {}},
        {"the constant file fails last", fytaux_test::MemoryAssetPackageFactory::AtOnce, {-1}, true,
         {"asset freed main -2", "package released main"}},
        {"the image fails first", fytaux_test::MemoryAssetPackageFactory::AtOnce, {-2}, false,
         {"asset freed main -1", "package released main"}},
    };
    for (const Case& c : cases) {
        gAuxLog.clear();
        game.traces.clear();
        packages.answer = c.answer;
        packages.failingAssets = c.failing;
        Offer("main", FytAuxRootMovie());
        auto* target = Target();
        target->LoadRootAnimation("main");
        target->SimulateFrame(FytAnimLevel_ALL);
        EXPECT_EQ(game.traces, c.atOnce ? Lines{failed} : Lines{}) << c.what;
        for (int i = 0; i < 3; ++i) target->SimulateFrame(FytAnimLevel_ALL);
        // After three more frames there is still just one message, so a failed load is neither
        // tried again nor reported twice.
        EXPECT_EQ(game.traces, Lines{failed}) << c.what;
        EXPECT_FALSE(target->IsRootAnimationLoaded()) << c.what;
        // Asset lines are put before package lines by hand, so the comparison says what was freed
        // but not how the two kinds were interleaved.
        Lines freed = AuxLogLines("asset freed");
        for (const std::string& line : AuxLogLines("package released")) freed.push_back(line);
        EXPECT_EQ(freed, c.freed) << c.what;
        Destroy(target);
    }
}

TEST_F(FytAuxTargetTest, ADamagedMovieIsRefusedNamingItAndTheTargetRunsOn)
{
    FytMoviePair pair = FytWriteTestMovie(FytAuxRootMovie());
    std::vector<uint8_t> image = pair.ImageBytes();
    // Half an image still arrives as a successful load. The refusal therefore comes from reading
    // the movie and not from the package.
    image.resize(image.size() / 2);
    packages.Offer("main", {image, pair.ConstBytes(), {}});
    Offer("good", FytAuxRootMovie());
    const OSHostReportHook previous = OSHostSetReportHook(TargetReportHook);
    auto* target = Target();
    target->LoadRootAnimation("main");
    for (int i = 0; i < 3; ++i) target->SimulateFrame(FytAnimLevel_ALL);
    // The old hook goes back before the first ASSERT, which could leave the test early and keep
    // this hook installed for later tests.
    OSHostSetReportHook(previous);
    ASSERT_EQ(gTargetReports.size(), 1u);
    // Only the start of the text is compared; the reason after the colon is free to change.
    EXPECT_EQ(gTargetReports[0].rfind("UI movie \"main\" refused: ", 0), 0u) << gTargetReports[0];
    EXPECT_FALSE(target->IsRootAnimationLoaded());
    EXPECT_EQ(AuxLogLines("package released"), (Lines{"package released main"}));
    // The same target still loads a sound movie.
    target->LoadInternalAnimation("good", "_level1");
    for (int i = 0; i < 3; ++i) target->SimulateFrame(FytAnimLevel_ALL);
    char status[8] = "";
    target->CallScriptFunction("getStatus", status, sizeof(status), "_level1", 0);
    EXPECT_STREQ(status, "Hello");
}

// A load that finished after the last frame has not been handed over yet. Destroying the target
// does that first, so the runtime owns the buffers and the package and releases them in its usual
// way.
TEST_F(FytAuxTargetTest, ATargetGoingAwayHandsItsFinishedLoadsOverFirst)
{
    packages.answer = fytaux_test::MemoryAssetPackageFactory::Later;
    Offer("main", FytAuxRootMovie());
    auto* target = Target();
    target->LoadRootAnimation("main");
    target->SimulateFrame(FytAnimLevel_ALL);
    packages.CompleteAll();
    EXPECT_TRUE(AuxLogLines("asset buffer").empty());
    Destroy(target);
    // Handed over, then freed by the runtime with the target.
    EXPECT_EQ(AuxLogLines("asset buffer"), (Lines{"asset buffer main -2", "asset buffer main -1"}));
    EXPECT_EQ(AuxLogLines("package released"), (Lines{"package released main"}));
    EXPECT_EQ(Impl().GetCurrentAnimationTarget(), nullptr);
}

// Each frame releases on the simulation side and then on the render side. At the core's end the
// control factory hears the simulation release once more, and the effect factory is released after
// it.
TEST_F(FytAuxTargetTest, TheCoresFactoriesHearOfFramesUnloadingClipsAndTheCoresEnd)
{
    fytaux_test::TestCustomControlFactory knob("knob");
    fytaux_test::TestEffectFactory glow("glow", false);
    core->AddCustomControlFactory("knob", &knob);
    core->AddEffectFactory("glow", &glow);
    Offer("main", FytAuxRootMovie(), {{1, {0}}});
    auto* target = Target();
    target->LoadRootAnimation("main");
    ASSERT_TRUE(Settle(target));
    gAuxLog.clear();
    target->SimulateFrame(FytAnimLevel_ALL);
    target->RenderFrame(FytAnimLevel_ALL);
    EXPECT_EQ(AuxLogLines("control factory"),
              (Lines{"control factory knob simulation release", "control factory knob render release"}));
    gAuxLog.clear();
    Destroy(target);
    EXPECT_FALSE(AuxLogLines("control factory knob unload").empty());
    gAuxLog.clear();
    // The core still calls both factories while it ends, and they are locals of this test. It must
    // end here, before they go out of scope.
    Core::DeleteInstance();
    EXPECT_EQ(gAuxLog, (Lines{"control factory knob simulation release", "effect factory glow released"}));
}

TEST_F(FytAuxTargetTest, APackageTheRuntimeDoesNotTakeIsDestroyed)
{
    FytMoviePair pair = FytWriteTestMovie(FytAuxRootMovie());
    auto* package = new fytaux_test::MemoryAssetPackage(&packages, "late", {pair.ImageBytes(), pair.ConstBytes(), {}});
    // The hand-made package is entered in the factory's list like those that the factory opens
    // itself.
    packages.packages.push_back(package);
    auto* target = Target();
    // A file that waits for no data: the runtime leaves whatever comes for it.
    FytSharedPtr<FytFile> file(FytFile::Create("late"));
    // C++ does not fix which of the two Load calls runs first. The checks below depend only on the
    // order of freeing, constants before image and the package last.
    target->QueueCompleteAnimationLoad(FYTAUX_NEW("AssetLoadedCallbackImpl")
                                           AnimationPackage(package, package->Load(fytaux_test::kScriptAssetId),
                                                            package->Load(fytaux_test::kConstAssetId), file));
    target->SimulateFrame(FytAnimLevel_ALL);
    // Null user data shows that the runtime did not attach the package to the file, so the
    // handover had to destroy it.
    EXPECT_EQ(file->mUserData, nullptr);
    EXPECT_EQ(AuxLogLines("asset freed"), (Lines{"asset freed late -1", "asset freed late -2"}));
    EXPECT_EQ(AuxLogLines("package released"), (Lines{"package released late"}));
}

// The built-in movie carries a marker value as its user data and not a pointer to a package. The
// callbacks have to recognise it, and null in the load calls, before they use the value as an
// object.
TEST_F(FytAuxTargetTest, TheBuiltInMovieHasNoPackageToLoadFrom)
{
    auto* target = Target();
    (void)target;
    void* builtIn = reinterpret_cast<void*>(kFytBuiltInMovieUserData);
    EXPECT_EQ(gFytFuncs.pfnLoadRenderingUnit(builtIn, 1), nullptr);
    EXPECT_EQ(gFytFuncs.pfnLoadTexture(builtIn, 1), nullptr);
    EXPECT_EQ(gFytFuncs.pfnLoadRenderingUnit(nullptr, 1), nullptr);
    gFytFuncs.pfnBindTexture(builtIn, 1, reinterpret_cast<void*>(4));
    gFytFuncs.pfnFreeAnimation(builtIn);
    // The entire log is empty, so neither making the target nor any of these calls reached a
    // package or a factory.
    EXPECT_TRUE(gAuxLog.empty());
}

TEST_F(FytAuxTargetTest, SearchPathsGoToThePackageFactory)
{
    auto* target = Target();
    target->AddAnimationSearchPath("FRONTEND/FytScreens");
    // A null path is dropped and does not become an entry, as the single path in the list below
    // shows.
    target->AddAnimationSearchPath(nullptr);
    EXPECT_EQ(packages.searchPaths, (Lines{"FRONTEND/FytScreens"}));
    target->ClearAnimationSearchPaths();
    EXPECT_TRUE(packages.searchPaths.empty());
    EXPECT_TRUE(target->VerifyBaseMetrics());
    EXPECT_EQ(target->GetDeltaTimeSim(), 16u);
    EXPECT_EQ(target->GetDeltaTimeRender(), 16u);
}

}  // namespace
