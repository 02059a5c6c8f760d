// Relocating, linking and unrelocating whole movies, and the check that
// refuses a damaged pair before relocation writes anything.
#include <fstream>
#include <functional>
#include <sstream>

#include "fyt/FytMovieFixture.h"
#include "fyt/render/FytRenderables.h"
#include "fyt/FytTestRuntime.h"
#include "fyt/movie/FytActions.h"
#include "fyt/movie/FytFilterMovie.h"
#include "fyt/value/FytNativeHash.h"
#include "lib/FytFilterMovie.h"
#include "lib/FytMovieSource.h"

namespace {

// Takes written movie pairs through the loader's cycle of check, relocate, link and unrelocate,
// and compares the bytes at the end with those stored at the start. Recording hooks stand in for
// the host's rendering, sound and texture functions, so a test can see which character asked for
// which handle and whether it was given back. The last test damages stored pairs through offset
// helpers that work on an unrelocated image, and expects a refusal that leaves the image as it
// was.
struct FytHostCalls {
    std::vector<std::pair<void*, int>> renderUnits;
    std::vector<std::pair<int, std::string>> sounds;  // "(null)" for a null name
    std::vector<void*> freedSounds, freedUnits;
    std::vector<int> bound;
};
// The hooks are plain functions with no link to the fixture, so they reach its record through this
// pointer. SetUp must set it before a movie is relocated.
FytHostCalls* gHost = nullptr;

void* FytTestLoadUnit(void* userData, int i)
{
    gHost->renderUnits.emplace_back(userData, i);
    // The handle carries the slot number, so slot 2 gives 0x1002, and a test can tell whose handle
    // it sees. It is a mark only and must not be dereferenced. Sounds count from 0x2000 in the
    // same way.
    return reinterpret_cast<void*>(0x1000 + i);
}
void FytTestFreeUnit(void* unit) { gHost->freedUnits.push_back(unit); }
void* FytTestLoadSound(void*, int i, const char* name)
{
    // Building a std::string from a null pointer is undefined behaviour, so a null name is
    // recorded as a text of its own.
    gHost->sounds.emplace_back(i, name ? name : "(null)");
    return reinterpret_cast<void*>(0x2000 + i);
}
void FytTestFreeSound(void* sound) { gHost->freedSounds.push_back(sound); }
void FytTestBindTexture(void*, int i, void*) { gHost->bound.push_back(i); }

// An arbitrary non-null mark. The tests compare it with what the rendering unit hook receives and
// do not read through it.
void* const kUserData = reinterpret_cast<void*>(0x5150);

class FytMovieTest : public FytRuntimeTest {
protected:
    void SetUp() override
    {
        FytRuntimeTest::SetUp();
        gHost = &host;
        gFytFuncs.pfnLoadRenderingUnit = FytTestLoadUnit;
        gFytFuncs.pfnFreeRenderingUnit = FytTestFreeUnit;
        gFytFuncs.pfnLoadSound = FytTestLoadSound;
        gFytFuncs.pfnFreeSound = FytTestFreeSound;
        gFytFuncs.pfnBindTexture = FytTestBindTexture;
    }
    void TearDown() override
    {
        // A movie that holds host handles has to be unresolved before its test body ends, because
        // a free hook called after this line would go through a null pointer.
        gHost = nullptr;
        FytRuntimeTest::TearDown();
    }
    // Relocated, linked and unrelocated, the pair is its stored self again.
    static void ExpectRoundTrip(FytMoviePair& pair,
                                const std::function<void(FytCharacterAnimation*)>& whileLinked = nullptr)
    {
        // Both copies are taken before Relocate, which rewrites the image in place.
        const std::vector<uint8_t> image = pair.ImageBytes(), constants = pair.ConstBytes();
        const FytMovieCheck check = pair.Check();
        // A failed assertion leaves only this helper, so the calling test goes on with whatever
        // follows the call.
        ASSERT_TRUE(check.ok) << check.message;
        FytCharacterAnimation* main = pair.Relocate(kUserData);
        FytCharacterAnimation::Link(&main->base, kUserData);
        // The callback sees real pointers in the movie and may leave the marks a running movie
        // would leave. Unresolve has to remove them, or the comparison below fails.
        if (whileLinked) whileLinked(main);
        main->Unresolve(pair.Image());
        EXPECT_EQ(pair.ImageBytes(), image);
        EXPECT_EQ(pair.ConstBytes(), constants);
    }

    FytHostCalls host;
};

TEST_F(FytMovieTest, FilterMovieHasItsShapeAndComesBackWhole)
{
    FytMovieImages images;
    images.image.assign(g_arrFiltersFytFile, g_arrFiltersFytFile + g_nFiltersFytFileSize);
    images.constFile.assign(g_arrFiltersConstFile, g_arrFiltersConstFile + g_nFiltersConstFileSize);
    FytMoviePair pair = FytMoviePair::From(images);
    // Relocation follows stored offsets without a chance to back out, so the pair is checked
    // first.
    ASSERT_TRUE(pair.Check(kFytFilterMovieName).ok);
    FytCharacterAnimation* main = pair.Relocate(reinterpret_cast<void*>(kFytBuiltInMovieUserData));
    EXPECT_EQ(main->nCharacters, 12);
    EXPECT_EQ(main->nWidth, 550u);
    EXPECT_EQ(main->nHeight, 400u);
    EXPECT_EQ(main->nMillisecondsPerFrame, 83u);
    EXPECT_EQ(main->nImports, 0);
    ASSERT_EQ(main->nExports, 11);
    for (int e = 0; e < 11; ++e) {
        EXPECT_STREQ(main->aExports[e].szName, kFytFilterClassNames[e]);
        EXPECT_EQ(main->apCharacters[main->aExports[e].nID]->eType, FytCharacterType_Sprite);
    }
    // Slot 0 of the character table is the main character itself, which leaves slots 1 to 11 for
    // the eleven exported sprites.
    EXPECT_EQ(main->apCharacters[0], &main->base);
    EXPECT_EQ(main->apCharacters[5]->pParentAnim, main);

    // Running the class definitions marks the exports and the init actions
    // with a sign; unrelocation takes it off again.
    const std::vector<uint8_t> stored = FytMoviePair::From(images).ImageBytes();
    // The pair has already been relocated here, so the bytes to compare with come from a fresh
    // copy of the written images.
    for (int e = 0; e < 11; ++e) main->aExports[e].nID = -main->aExports[e].nID;
    const FytFrame& frame = main->movie.aFrames[0];
    ASSERT_EQ(frame.nControls, 11);
    for (int c = 0; c < 11; ++c) {
        auto* init = reinterpret_cast<FytControlDoInitAction*>(frame.apControls[c]);
        ASSERT_EQ(init->eType, FytControlType_DoInitAction);
        // Control c belongs to sprite c + 1, so the ids run from 1 to 11. An id of 0 could not
        // carry the mark, since negating it changes nothing.
        EXPECT_EQ(init->nSpriteID, c + 1);
        init->nSpriteID = -init->nSpriteID;
    }
    main->Unresolve(pair.Image());
    EXPECT_EQ(pair.ImageBytes(), stored);
    // The same pair goes through the cycle a second time, which shows that an unrelocated image
    // can be checked and relocated again.
    ExpectRoundTrip(pair);
}

TEST_F(FytMovieTest, DemoMovieComesBackWhole)
{
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/frontend/ui/main.json");
    std::stringstream text;
    text << file.rdbuf();
    FytSourceMovie movie;
    std::string error;
    ASSERT_TRUE(FytReadMovieSource(text.str(), &movie, &error)) << error;
    FytMoviePair pair = FytWriteTestMovie(movie);
    ExpectRoundTrip(pair, [](FytCharacterAnimation* main) {
        // The text code marks a field's font with a sign; unrelocation takes it off.
        auto* label = reinterpret_cast<FytCharacterText*>(main->apCharacters[6]);
        // A failed assertion returns from this lambda only, and the round trip still goes on to
        // Unresolve.
        ASSERT_EQ(label->base.eType, FytCharacterType_Text);
        EXPECT_STREQ(label->szVariable, "status");
        EXPECT_STREQ(label->szInitialText, "Ready");
        label->nFontID = -label->nFontID;
    });
    EXPECT_EQ(host.renderUnits.size(), 3u) << "the three button shapes";
    // As many units are freed as were loaded, and the frees have happened by now because the round
    // trip ends with Unresolve.
    EXPECT_EQ(host.freedUnits.size(), 3u);
}

TEST_F(FytMovieTest, CharactersGetTheirHostHandlesAndRuntimeFields)
{
    FytSourceMovie movie;
    // Seven slots, 0 to 6. Slot 0 is left alone here because the main character takes it.
    movie.characters.resize(7);
    movie.characters[1].type = FytCharacterType_Shape;
    movie.characters[2].type = FytCharacterType_Shape;
    movie.characters[2].flags = 5;  // a texture id
    // slot 3 stays empty
    movie.characters[4].type = FytCharacterType_Sound;
    movie.characters[5].type = FytCharacterType_Sound;
    movie.characters[6].type = FytCharacterType_Bitmap;
    // These two bits describe run-time state. They are stored as set on purpose, and relocation
    // must clear them whatever the file says.
    movie.characters[6].flags = FytCharacter::kBitmapLoaded | FytCharacter::kBitmapBinded;
    // Character 5 is exported under two names, and the sound hook is given the later one.
    // Character 4 has no export, so its name arrives as null.
    movie.exports = {{"first", 5}, {"shape", 1}, {"later", 5}};
    FytMoviePair pair = FytWriteTestMovie(movie);
    ASSERT_TRUE(pair.Check().ok);
    FytCharacterAnimation* main = pair.Relocate(kUserData);
    FytCharacter** c = main->apCharacters;

    EXPECT_EQ(c[3], nullptr) << "an empty slot stays null";
    // Units are asked for in slot order, each with the user data given to Relocate and the slot
    // number as its index.
    EXPECT_EQ(host.renderUnits, (std::vector<std::pair<void*, int>>{{kUserData, 1}, {kUserData, 2}}));
    EXPECT_EQ(reinterpret_cast<FytCharacterShape*>(c[2])->pRenderUnit->mRenderUnit, reinterpret_cast<void*>(0x1002));
    EXPECT_EQ(c[1]->mFlags & FytCharacter::kShapeNotLoaded, 0) << "no textures";
    EXPECT_NE(c[2]->mFlags & FytCharacter::kShapeNotLoaded, 0) << "textures not loaded yet";
    EXPECT_EQ(host.sounds, (std::vector<std::pair<int, std::string>>{{4, "(null)"}, {5, "later"}}));
    EXPECT_EQ(c[6]->mFlags & (FytCharacter::kBitmapLoaded | FytCharacter::kBitmapBinded), 0);
    EXPECT_EQ(c[4]->pParentAnim, main);

    FytCharacterAnimation::Link(&main->base, kUserData);
    // Slot 6 holds the one bitmap, so it is the one index the bind hook sees.
    EXPECT_EQ(host.bound, std::vector<int>{6});
    main->Unresolve(pair.Image());
    // The handles given back are those made from slots 4 and 5, in slot order: 0x2000 + 4 and
    // 0x2000 + 5.
    EXPECT_EQ(host.freedSounds, (std::vector<void*>{reinterpret_cast<void*>(0x2004), reinterpret_cast<void*>(0x2005)}));
    EXPECT_EQ(host.freedUnits.size(), 2u);
}

TEST_F(FytMovieTest, TheLaterOfTwoEqualFrameLabelsWins)
{
    FytSourceMovie movie;
    FytSourceControl label;
    label.type = FytControlType_FrameLabel;
    label.label = "loop";
    FytSourceControl other = label;
    other.label = "intro";
    // Frame 0 holds both labels, frame 1 is empty, and frame 2 repeats "loop". Frames count from
    // 0, so "loop" must lead to 2 and "intro" to 0.
    movie.frames = {FytSourceFrame{{label, other}}, FytSourceFrame{}, FytSourceFrame{{label}}};
    FytMoviePair pair = FytWriteTestMovie(movie);
    ASSERT_TRUE(pair.Check().ok);
    FytCharacterAnimation* main = pair.Relocate(kUserData);
    const QxStringC loop("loop"), intro("intro");
    // Relocation builds the label table, which is not part of the stored image.
    ASSERT_NE(main->movie.phLabels, nullptr);
    EXPECT_EQ(main->movie.phLabels->Lookup(&loop)->toInteger(), 2);
    EXPECT_EQ(main->movie.phLabels->Lookup(&intro)->toInteger(), 0);
    main->Unresolve(pair.Image());
    // The main character lies in the pair's own memory, so it can still be read after Unresolve,
    // and a leftover table pointer would show here.
    EXPECT_EQ(main->movie.phLabels, nullptr);
}

TEST_F(FytMovieTest, LinkingBindsIndicesAndImports)
{
    // The movie "lib" exports a morph, linked in its own movie; "ui" imports
    // it into slot 2 and names a missing export for slot 3.
    FytSourceMovie lib;
    lib.characters.resize(3);
    lib.characters[1].type = FytCharacterType_Morph;
    // Both ends of the morph name the shape in slot 2. Linking turns these numbers into pointers,
    // which later shows whether the morph was linked against its own movie.
    lib.characters[1].start = lib.characters[1].end = 2;
    lib.characters[2].type = FytCharacterType_Shape;
    lib.exports = {{"thing", 1}};
    FytMoviePair libPair = FytWriteTestMovie(lib);
    FytSharedPtr<FytFile> libFile = FytSimulationLoader().Load("lib");
    FytCharacterAnimation* libMain = libPair.Relocate(kUserData, libFile);
    FytCharacterAnimation::Link(&libMain->base, kUserData);
    // The file gets its image and main character before the importing movie is relocated, because
    // exports are looked up through the file.
    libFile->setDataPointers(libPair.Image(), libMain, kUserData);

    FytSourceMovie ui;
    ui.characters.resize(9);
    ui.characters[1].type = FytCharacterType_Shape;
    ui.characters[4].type = FytCharacterType_Sound;
    ui.characters[5].type = FytCharacterType_Button;
    // The first record names a shape of this movie and the second names slot 2, which is filled by
    // an import. Both must end as plain character pointers.
    ui.characters[5].records = {FytSourceButtonRecord{FytCharacterButtonRecordState_Up, 1, 1}, FytSourceButtonRecord{FytCharacterButtonRecordState_HitTest, 2, 1}};
    // A sound id of 0 means no sound and links to null, while 4 links to the character in slot 4.
    ui.characters[5].sounds = std::array<int32_t, 4>{0, 4, 0, 4};
    ui.characters[6].type = FytCharacterType_Morph;
    ui.characters[6].start = 1;
    ui.characters[6].end = 2;
    ui.characters[7].type = FytCharacterType_Font;
    ui.characters[7].glyphs = {1, 1};
    ui.characters[8].type = FytCharacterType_Shape;
    // The first path differs from the loaded name in its prefix and its case, yet both entries
    // mean the same movie.
    ui.imports = {{"./LIB", "thing", 2}, {"lib", "missing", 3}};
    FytMoviePair uiPair = FytWriteTestMovie(ui);
    const std::vector<uint8_t> stored = uiPair.ImageBytes();
    ASSERT_TRUE(uiPair.Check().ok) << uiPair.Check().message;
    FytCharacterAnimation* main = uiPair.Relocate(kUserData);
    EXPECT_EQ(main->aImports[0].file.get(), libFile.get()) << "the loader's file, found without regard to case";
    // The result is the character's number in the exporting movie, not the slot it fills here:
    // "thing" is 1 there and goes to slot 2. A missing export gives -1.
    EXPECT_EQ(main->GetIDFromImportFile(0), 1);
    EXPECT_EQ(main->GetIDFromImportFile(1), -1);
    // The result is an index into the import table, so 0 is a hit and -1 means not imported. It
    // must not be tested as a truth value.
    EXPECT_EQ(main->IsImport(2), 0);
    EXPECT_EQ(main->IsImport(8), -1);

    FytCharacterAnimation::Link(&main->base, kUserData);
    FytCharacter** c = main->apCharacters;
    FytCharacter* thing = libMain->apCharacters[1];
    EXPECT_EQ(c[2], thing);
    EXPECT_EQ(c[3], nullptr) << "an import whose export is missing leaves its slot empty";
    // Linking the importer takes one reference on the borrowed character and notes the file it
    // came from.
    EXPECT_EQ(thing->m_nRef, 1);
    EXPECT_EQ(thing->m_pAnimFile.get(), libFile.get());
    EXPECT_EQ(reinterpret_cast<FytCharacterMorph*>(thing)->pStartCharacter, libMain->apCharacters[2])
        << "an imported character is not linked a second time";
    auto* button = reinterpret_cast<FytCharacterButton*>(c[5]);
    EXPECT_EQ(button->aButtonRecords[0].pCharacter, c[1]);
    EXPECT_EQ(button->aButtonRecords[1].pCharacter, thing);
    EXPECT_EQ(button->pButtonSound->pOverUpToIdle, nullptr);
    EXPECT_EQ(button->pButtonSound->pIdleToOverUp, c[4]);
    EXPECT_EQ(reinterpret_cast<FytCharacterMorph*>(c[6])->pEndCharacter, thing);
    EXPECT_EQ(reinterpret_cast<FytCharacterFont*>(c[7])->apGlyphs[1], c[1]);
    // The reverse lookup, from a linked pointer back to its slot number.
    EXPECT_EQ(main->UnmapCharacter(c[8]), 8);

    // The executed mark on an export does not hide it.
    libMain->aExports[0].nID = -1;
    EXPECT_EQ(libFile->FindExport("thing"), thing);
    EXPECT_EQ(libFile->FindExport("Thing"), nullptr) << "names compare byte for byte";

    // The importer goes first, while the exporting movie is still relocated, because it gives back
    // its reference on a character that lies in the other movie's image.
    main->Unresolve(uiPair.Image());
    EXPECT_EQ(uiPair.ImageBytes(), stored);
    EXPECT_EQ(thing->m_nRef, 0);
    EXPECT_EQ(thing->m_pAnimFile.get(), nullptr);
    libMain->Unresolve(libPair.Image());
    // The export table is an offset again after Unresolve, so it has to be resolved against the
    // image before it can be read.
    EXPECT_EQ(FytResolve(libMain->aExports, libPair.Image())[0].nID, 1) << "unrelocation makes the export positive again";
    // The file still points into libPair, which dies with this test, so its pointers are cleared.
    libFile->setDataPointers(nullptr, nullptr, nullptr);
}

// Damage done to a stored pair, and what the refusal names.
struct FytDamage {
    // Names the case in failure messages. The test also compares this text to find the case that
    // needs an import, so the two wordings must match.
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*damage)(FytMoviePair&);
    // A part of the refusal text, searched for anywhere in the message.
    const char* message;
};

// For stored pairs only. After relocation the fields hold addresses, and taking them as offsets
// would lead outside the image.
template <class T> T& FytAt(FytMoviePair& p, uint32_t off) { return *reinterpret_cast<T*>(p.Image() + off); }
FytCharacterAnimation& FytMain(FytMoviePair& p) { return FytAt<FytCharacterAnimation>(p, reinterpret_cast<uintptr_t>(p.Const()->pMainCharacter)); }
// Entries are 4 bytes wide, so slot 3 is read 12 bytes into the table. The result is again an
// offset, that of the character's record.
uint32_t FytSlot(FytMoviePair& p, int i) { return FytAt<uint32_t>(p, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(FytMain(p).apCharacters)) + 4 * i); }
uint32_t FytOff(const void* stored) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(stored)); }
// The first control of the root timeline's first frame.
uint32_t FytFirstControl(FytMoviePair& p)
{
    // Two steps of offsets: the main character leads to the frame table, and frame 0 leads to its
    // table of control offsets, whose first entry is returned.
    const FytFrame& f = FytAt<FytFrame>(p, FytOff(FytMain(p).movie.aFrames));
    return FytAt<uint32_t>(p, FytOff(f.apControls));
}
// Valid only where the first control is a DoAction, as in the movie built below.
uint32_t FytFirstStream(FytMoviePair& p) { return FytOff(FytAt<FytControlDoAction>(p, FytFirstControl(p)).actions); }

TEST_F(FytMovieTest, DamagedPairsAreRefusedBeforeAnyWrite)
{
    const FytDamage cases[] = {
        {"a table offset past the image", [](FytMoviePair& p) { FytMain(p).apCharacters = reinterpret_cast<FytCharacter**>(p.imageSize); },
         "the character table"},
        {"a count that does not fit", [](FytMoviePair& p) { FytMain(p).nCharacters = 0x40000000; }, "the character table"},
        {"a negative count", [](FytMoviePair& p) { FytMain(p).movie.nFrames = -1; }, "is negative"},
        {"a main character of another kind", [](FytMoviePair& p) { FytMain(p).base.eType = FytCharacterType_Sprite; },
         "the main character is of kind 5"},
        {"a button record naming a character past the table",
         [](FytMoviePair& p) {
             auto& b = FytAt<FytCharacterButton>(p, FytSlot(p, 1));
             // The second word of a button record is its character number. The table has 4 slots,
             // so 99 is out of range.
             FytAt<uint32_t>(p, FytOff(b.aButtonRecords) + 4) = 99;
         },
         "a button record names character 99 of 4"},
        {"a hit triangle naming a missing vertex",
         [](FytMoviePair& p) { FytAt<int16_t>(p, FytOff(FytAt<FytCharacterButton>(p, FytSlot(p, 1)).mHitTestIndexTable)) = 4; },
         "hit triangle names vertex 4 of 4"},
        {"a text without its terminator",
         [](FytMoviePair& p) {
             const uint32_t s = FytOff(FytAt<FytCharacterText>(p, FytSlot(p, 3)).szVariable);
             // The fill runs to the end of the image, so no zero byte is left there to end the
             // text. The check must stop at the image size and not look for a terminator beyond
             // it.
             for (uint32_t b = s; b < p.imageSize; ++b) p.Image()[b] = 'x';
         },
         "is not terminated"},
        {"an item naming a constant past the table",
         [](FytMoviePair& p) {
             // The operand starts at the next multiple of 4 after the one-byte opcode: a stream at
             // 80 or at 83 has it at 84 in both cases.
             const uint32_t pool = (FytFirstStream(p) + 4) & ~3u;
             FytAt<uint32_t>(p, FytOff(FytAt<FytConstantPool>(p, pool).apItems)) = 1000;
         },
         "names constant 1000"},
        {"an opcode no handler takes", [](FytMoviePair& p) { p.Image()[FytFirstStream(p)] = 0x02; }, "unknown opcode 0x02"},
        {"a stream that runs off the image",
         [](FytMoviePair& p) {
             // No end opcode is left between the start of the stream and the end of the image.
             for (uint32_t b = FytFirstStream(p); b < p.imageSize; ++b) p.Image()[b] = FytActionPlay;
         },
         "runs past the image"},
        {"two controls sharing one stream",
         [](FytMoviePair& p) {
             const FytFrame& f = FytAt<FytFrame>(p, FytOff(FytMain(p).movie.aFrames));
             // The second control is the next 4-byte entry of the frame's control table.
             const uint32_t second = FytAt<uint32_t>(p, FytOff(f.apControls) + 4);
             FytAt<FytControlDoAction>(p, FytFirstControl(p)).actions = FytAt<FytControlDoAction>(p, second).actions;
         },
         "overlaps another record"},
        {"a control of unknown type", [](FytMoviePair& p) { FytAt<int32_t>(p, FytFirstControl(p)) = 42; }, "unknown type 42"},
        {"an import filling a used slot",
         [](FytMoviePair& p) { FytAt<FytImport>(p, FytOff(FytMain(p).aImports)).nID = 1; }, "which is not an empty slot"},
        {"a constant text past the constant file",
         [](FytMoviePair& p) {
             FytConstFile* cf = p.Const();
             // The constant table's offset counts from the start of the constant file, while the
             // main character's offset counts from the image.
             reinterpret_cast<FytConstantTable*>(reinterpret_cast<uint8_t*>(cf) + FytOff(cf->aConstants))->szString = 1u << 30;
         },
         "does not end inside the constant file"},
        {"a character sharing the main character's record",
         [](FytMoviePair& p) { FytAt<uint32_t>(p, FytOff(FytMain(p).apCharacters) + 8) = 16; }, "overlaps another record"},
        {"a file cut short", [](FytMoviePair& p) { p.imageSize = 12; }, "shorter than its header"},
    };
    FytSourceMovie movie;
    // The cases rely on this layout: slot 1 is the button, slot 2 a shape and slot 3 the text.
    // Messages such as "99 of 4" also depend on the count.
    movie.characters.resize(4);
    FytSourceCharacter& button = movie.characters[1];
    button.type = FytCharacterType_Button;
    // Pairs of x and y for the corners of a unit square. Four vertices allow indices 0 to 3, so
    // the damaged index 4 is the first one out of range.
    button.hitVertices = {0, 0, 1, 0, 1, 1, 0, 1};
    button.hitTriangles = {0, 1, 2, 0, 2, 3};
    button.records = {FytSourceButtonRecord{FytCharacterButtonRecordState_Up, 2, 1}};
    movie.characters[2].type = FytCharacterType_Shape;
    movie.characters[3].type = FytCharacterType_Text;
    movie.characters[3].fontId = 2;
    movie.characters[3].variable = "zzz-last-text";
    // Two controls are needed for the shared stream, and the first must begin with Push, because
    // the constant case damages the items of that instruction.
    movie.frames = FytOneFrame({FytDoAction("Push \"a\"\nTrace"), FytDoAction("PushString \"s\"\nTrace")});
    for (const FytDamage& c : cases) {
        FytSourceMovie m = movie;
        if (std::string(c.what) == "an import filling a used slot") {
            // Slot 4 is added empty for the import to fill, so the pair is valid until the damage
            // points the import at the button in slot 1.
            m.characters.resize(5);
            m.imports = {{"lib", "x", 4}};
        }
        FytMoviePair pair = FytWriteTestMovie(m);
        // The undamaged pair has to pass, so that a later refusal can only come from the damage.
        ASSERT_TRUE(pair.Check().ok) << c.what << ": " << pair.Check().message;
        c.damage(pair);
        // Taken after the damage, since the question is whether the check writes. The copy follows
        // imageSize, so the pair cut short is compared over 12 bytes.
        const std::vector<uint8_t> before = pair.ImageBytes();
        const FytMovieCheck check = pair.Check("menu");
        EXPECT_FALSE(check.ok) << c.what;
        EXPECT_NE(std::string(check.message).find("UI movie \"menu\" refused: "), std::string::npos) << check.message;
        EXPECT_NE(std::string(check.message).find(c.message), std::string::npos) << c.what << ": " << check.message;
        EXPECT_EQ(pair.ImageBytes(), before) << "the check only reads";
    }
    // Null pointers with zero sizes must give a refusal, not a crash.
    const FytMovieCheck none = FytCheckMovie(nullptr, 0, nullptr, 0, "gone");
    EXPECT_FALSE(none.ok);
}

}  // namespace
