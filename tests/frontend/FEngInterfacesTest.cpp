// Game code's view of packaged-screen objects: scripts, geometry, texts,
// buttons, and the movie a package starts as it loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/FEngObjectCallbacks.h"
#include "frontend/localization/Languages.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEPackageFile.h"
#include "frontend/feng/FEString.h"
#include "frontend/feng/FEngine.h"
#include "lib/FngWriter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "support/DiscFileLayer.h"
#include "support/ScopedFEProfiles.h"
#include "support/ScopedFEng.h"
#include "support/ThrowingAsserts.h"

namespace {

// Builds an object outside any package, with its data block filled in by hand, so that geometry
// and text calls can be tested without loading a screen. The caller owns the result.
template <typename T>
std::unique_ptr<T> Made(FEObjType type, float x = 0.0f, float y = 0.0f, float w = 1.0f, float h = 1.0f)
{
    auto object = std::make_unique<T>();
    object->Type = type;
    // Types other than the multi-image get a block of FEImageData size, strings and groups
    // included. That is larger than their own data, so the shared fields written below always fit.
    object->SetDataSize(type == FE_MultiImage ? sizeof(FEMultiImageData) : sizeof(FEImageData));
    std::memset(object->pData, 0, object->DataSize);
    FEObjData* data = object->GetObjData();
    // The block was just zeroed, and a quaternion of four zeros is not a rotation. The default
    // value takes its place before any geometry is worked out.
    data->Rot = FEQuaternion();
    data->Pos = FEVector3(x, y, 0.0f);
    data->Size = FEVector3(w, h, 1.0f);
    // Cleared last, so that a flag seen later in a test was set by the call under test.
    object->Flags = 0;
    return object;
}

TEST(FEngObjects, AScriptAtItsLengthIsBothRunningAndFinished)
{
    auto object = Made<FEImage>(FE_Image);
    FEScript* script = new FEScript();
    script->ID = 0x1234;
    script->SetLength(100);
    object->Scripts.AddTail(script);
    object->SetScript(script, true);
    struct Case {
        long time;
        bool running, finished;
    };
    // With a length of 100, running means a time up to and including 100, and finished means 100
    // or more. At exactly 100 both are true, so code must not treat the two as opposites.
    for (const Case c : {Case{99, true, false}, Case{100, true, true}, Case{101, false, true}}) {
        script->CurTime = c.time;
        EXPECT_EQ(FE::Object::IsScriptRunning(object.get(), 0x1234), c.running) << c.time;
        EXPECT_EQ(FE::Object::IsScriptFinished(object.get(), 0x1234), c.finished) << c.time;
    }
    // A script the object does not have is not running, and a null object has nothing finished.
    // Neither case asserts.
    EXPECT_FALSE(FE::Object::IsScriptRunning(object.get(), 0x9999));
    EXPECT_FALSE(FE::Object::IsScriptFinished(nullptr, 0x1234));
    // The loop left the time at 101, so the 0 below shows that the script really was restarted.
    FE::Object::SetScript(object.get(), 0x1234, true);
    EXPECT_EQ(script->CurTime, 0);
    EXPECT_TRUE(FE::Object::IsScriptSet(object.get(), 0x1234));
}

TEST(FEngObjects, ScaleWithinAMillionthOfTheSizeLeavesTheObjectClean)
{
    auto text = Made<FEString>(FE_String, 0, 0, 2.0f, 2.0f);
    // The change is about 0.0000005, less than a millionth of the size 2, so it counts as no
    // change and the object is not marked for an update.
    FE::Object::SetScaleX(text.get(), 2.0000005f);
    EXPECT_EQ(text->Flags & FF_ForceUpdate, 0u);
    FE::Object::SetScaleX(text.get(), 2.01f);
    EXPECT_NE(text->Flags & FF_ForceUpdate, 0u);
    // The marked change was also stored. A null object answers a scale of 1, the neutral factor,
    // not 0.
    EXPECT_FLOAT_EQ(FE::Object::GetScaleX(text.get()), 2.01f);
    EXPECT_FLOAT_EQ(FE::Object::GetScaleY(nullptr), 1.0f);
}

TEST(FEngObjects, GeometryOfImagesGroupsAndOtherTypes)
{
    // Position is the centre, and the negative width mirrors the image. Its extents use the
    // absolute size: 100 - 20/2 = 90 to 110 across, and 50 - 10/2 = 45 to 55 down.
    auto image = Made<FEImage>(FE_Image, 100, 50, -20, 10);
    float x = 0, y = 0;
    FE::Object::GetTopLeft(image.get(), x, y);
    EXPECT_FLOAT_EQ(x, 90);
    EXPECT_FLOAT_EQ(y, 45);
    FE::Object::GetBottomRight(image.get(), x, y);
    EXPECT_FLOAT_EQ(x, 110);
    EXPECT_FLOAT_EQ(y, 55);
    EXPECT_FLOAT_EQ(FE::Object::GetSizeX(image.get()), -20) << "the size as stored";

    auto group = Made<FEGroup>(FE_Group, 30, 40);
    // The three functions share one signature. Both values are set to -1 before each call, so a
    // function that wrote nothing would fail.
    for (auto get : {FE::Object::GetTopLeft, FE::Object::GetBottomRight, FE::Object::GetCenter}) {
        x = y = -1;
        get(group.get(), x, y);
        EXPECT_FLOAT_EQ(x, 30) << "an empty group is its position";
        EXPECT_FLOAT_EQ(y, 40);
    }
    float w = -1, h = -1;
    FE::Object::GetSize(group.get(), w, h);
    EXPECT_FLOAT_EQ(w, 0);
    EXPECT_FLOAT_EQ(h, 0);

    // release() gives up the pointer because the group's child list holds it from the next line
    // on. Keeping the unique_ptr as well would leave two owners.
    FEImage* child = Made<FEImage>(FE_Image, 10, 10, 4, 4).release();
    group->Children.AddTail(child);
    FE::Object::GetTopLeft(group.get(), x, y);
    // A child's position is relative to its group: 30 + 10 - 4/2 = 38 across and 40 + 10 - 4/2 =
    // 48 down.
    EXPECT_FLOAT_EQ(x, 38);
    EXPECT_FLOAT_EQ(y, 48);
    FE::Object::GetSize(group.get(), w, h);
    EXPECT_FLOAT_EQ(w, 4);

    FE::Object::SetTopLeft(image.get(), 0, 0);
    // Unlike the extents above, SetTopLeft uses the signed size: 0 + (-20)/2 = -10. For a mirrored
    // image the centre therefore ends up to the left of the given corner.
    EXPECT_FLOAT_EQ(FE::Object::GetCenterX(image.get()), -10) << "half the stored size";
    auto model = Made<FEObject>(FE_Model, 7, 8);
    FE::Object::GetSize(model.get(), w, h);
    // The variable still held 4 from the group, so the 0 was written by the call: a type that
    // cannot be measured has no size.
    EXPECT_FLOAT_EQ(w, 0);
}

TEST(FEngObjects, PointerHitsAreInsideTheExtentsAndNeverOnAnUnmeasuredText)
{
    auto image = Made<FEImage>(FE_Image, 100, 100, 20, 10);
    struct Case {
        float x, y;
        bool inside;
    };
    // The box runs from 90 to 110 across and from 95 to 105 down. Its edges count as inside, and a
    // tenth beyond them is a miss.
    for (const Case c : {Case{90, 95, true}, Case{110, 105, true}, Case{100, 100, true}, Case{89.9f, 100, false},
                         Case{100, 105.1f, false}}) {
        EXPECT_EQ(FE::Object::TestForIntersection(c.x, c.y, image.get()), c.inside) << c.x << "," << c.y;
    }
    // A quarter turn about z swaps the extents.
    FE::Object::SetRotationZ(image.get(), 90.0f);
    // After the turn the box runs from 95 to 105 across and from 90 to 110 down. So (104, 109) is
    // inside and the same numbers swapped are not.
    EXPECT_TRUE(FE::Object::TestForIntersection(104, 109, image.get()));
    EXPECT_FALSE(FE::Object::TestForIntersection(109, 104, image.get()));

    auto text = Made<FEString>(FE_String, 100, 100);
    // The point is the text's own position, where a hit would be most likely. Without a font there
    // are no extents to test against, and the answer is no everywhere.
    EXPECT_FALSE(FE::Object::TestForIntersection(100, 100, text.get())) << "no font: no hit";
    EXPECT_FALSE(FE::Object::TestForIntersection(5000, -5000, text.get()));
    EXPECT_FALSE(FE::Object::TestForIntersection(0, 0, nullptr));
}

TEST(FEngStrings, HiddenTextsAndPrintingCounts)
{
    char buffer[8] = "xxxxxxx";
    unsigned short word[] = {'a', 'b', 'c', 'd', 'e', 0};
    // A buffer size of 1 has room for just the terminator, and the second byte must stay as it
    // was.
    FE::String::SNMakeHidden(buffer, 1, word);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(buffer[1], 'x') << "only the terminator";
    // The word has five letters but the size is 4, so three stars and the terminator are written.
    // The result is cut to the buffer.
    FE::String::SNMakeHidden(buffer, 4, word);
    EXPECT_STREQ(buffer, "***");

    auto text = Made<FEString>(FE_String);
    // "12 laps" has 7 characters. This form, given the object directly, returns the printed
    // length.
    EXPECT_EQ(FE::String::Printf(text.get(), "%d laps", 12), 7);
    EXPECT_NE(text->Flags & 0x2u, 0u) << "printed texts show literally";
    // The form that also takes a package name returns 0 on success and not the length, which would
    // be 1 here. Callers cannot treat the two results alike.
    EXPECT_EQ(FE::String::Printf("Print.fng", text.get(), "%s", "x"), 0);
    // The cast chooses the overload that takes an object. No object gives -1, while an object that
    // is not a string, as below, gives 0.
    EXPECT_EQ(FE::String::Printf(static_cast<FEObject*>(nullptr), "x"), -1);
    auto group = Made<FEGroup>(FE_Group);
    EXPECT_EQ(FE::String::Printf(group.get(), "x"), 0);
    // Long enough to overflow the shared print buffer. The length is checked by an assert, so a
    // text that is too long is not quietly cut.
    const std::string longText(1100, 'a');
    EXPECT_NE(FailureOf([&] { FE::String::Printf(text.get(), "%s", longText.c_str()); })
                  .find("nchars <= (int32)sizeof(FEPrintf_Buffer)"),
              std::string::npos);
    char small[4];
    // Four letters and a terminator need five bytes and the buffer has four, so the assert fires.
    EXPECT_NE(FailureOf([&] { FE::String::SNPrintf(small, sizeof(small), "%s", "long"); }).find("nchars <= buf_size"),
              std::string::npos);
    // The count leaves out the terminator: 2 for "42".
    EXPECT_EQ(FE::String::SNPrintf(small, sizeof(small), "%d", 42), 2);
}

TEST(FEngStrings, APrintedStringFoundByNameReturnsZero)
{
    fng::Package p;
    p.name = "Printing";
    fng::Object printed;
    printed.type = FE_String;
    printed.name = "PRINTED";
    printed.text = u"________";
    fng::Object image;
    image.name = "PICTURE";
    p.objects = {printed, image};
    ScopedFEng feng;
    // This only makes the file available. The package is loaded by the push and the frame further
    // down, which is why the lookups in between find nothing.
    ScopedFEng::AddPackage(fng::WritePackage(p));
    const unsigned int hash = FEHashUpper("PRINTED");
    EXPECT_EQ(FE::String::FindString("Printing.fng", hash), nullptr) << "not loaded: nothing to find";
    EXPECT_EQ(FE::String::Printf("Printing.fng", hash, "%d", 12345), -1);
    feng->QueuePackagePush("Printing.fng", 0);
    feng.Frame();

    // The same call gave -1 before the load, so 0 means found and printed. The length, 5 for
    // "12345", comes only from the form that takes the object.
    EXPECT_EQ(FE::String::Printf("Printing.fng", hash, "%d", 12345), 0);
    FEString* text = FE::String::FindString("Printing.fng", hash);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text, FE::Object::FindObject("Printing.fng", hash));
    EXPECT_EQ(FE::String::Printf(text, "%d", 12345), 5);
    // Unknown packages and objects, and objects of another type, give the neutral answers.
    EXPECT_EQ(FE::Object::FindObject("Printing.fng", FEHashUpper("MISSING")), nullptr);
    EXPECT_EQ(FE::Object::FindObject("Other.fng", hash), nullptr);
    EXPECT_EQ(FE::Object::FindObject(nullptr, hash), nullptr);
    // FindString also checks the type and rejects the picture, whereas FindObject on the next line
    // accepts an object of any type.
    EXPECT_EQ(FE::String::FindString("Printing.fng", FEHashUpper("PICTURE")), nullptr);
    EXPECT_NE(FE::Object::FindObject("Printing.fng", FEHashUpper("PICTURE")), nullptr);
    EXPECT_EQ(FE::String::Printf("Other.fng", hash, "%d", 1), -1);
}

// A package whose buttons share one name; the manager holds it as active.
struct ButtonFixture : ::testing::Test {
    ButtonFixture()
    {
        ScopedFEng::AddPackage(fng::WritePackage(fng::Package{}));  // "Screen.fng"
        record = FEPackageManager::Get()->FindFEPackageData("Screen.fng");
        // Ties the fixture's own package to the manager's record without loading the file, so the
        // button functions find it by name.
        record->pPackage = &package;
        package.ButtonMap.SetCount(3);
        // The map holds 0x11, 0x22, 0x11: the first and third share a name, and their GUIDs 1 and
        // 3 keep them apart. The map stores plain pointers, and the array below owns the buttons.
        for (int i = 0; i < 3; ++i) {
            buttons[i] = Made<FEImage>(FE_Image);
            buttons[i]->NameHash = i == 1 ? 0x22 : 0x11;
            buttons[i]->GUID = static_cast<unsigned long>(i + 1);
            package.ButtonMap.pList[i] = buttons[i].get();
        }
    }
    // Members die in reverse order, so package goes before feng. The record must let go of it
    // first, or the manager would be torn down with a pointer to a dead package.
    ~ButtonFixture() override { record->pPackage = nullptr; }
    ScopedFEng feng;
    FEPackage package;
    FEPackageData* record;
    std::unique_ptr<FEImage> buttons[3];
};

TEST_F(ButtonFixture, ButtonsThatShareANameActOnTheLastOfTheMap)
{
    // Both the first and the third button match 0x11, yet just the third is changed. To act on an
    // earlier one a caller needs more than the name.
    FE::Button::SetButtonState("Screen.fng", 0x11, false);
    EXPECT_EQ(buttons[0]->Flags & FF_ButtonExcluded, 0u);
    EXPECT_NE(buttons[2]->Flags & FF_ButtonExcluded, 0u);
    FE::Button::SetButtonState("Screen.fng", 0x11, true);
    EXPECT_EQ(buttons[2]->Flags & FF_ButtonExcluded, 0u);
    FE::Button::SetCurrentButton("Screen.fng", 0x11, false);
    EXPECT_EQ(FE::Button::GetCurrentButton("Screen.fng"), buttons[2].get());
    // A name the manager does not know is ignored without an assert. The last check shows that the
    // buttons of Screen.fng were left alone.
    FE::Button::SetCurrentButton("Other.fng", 0x22, false);
    FE::Button::SetButtonState("Other.fng", 0x11, false);
    EXPECT_EQ(FE::Button::GetCurrentButton("Other.fng"), nullptr) << "unknown packages: nothing";
    EXPECT_EQ(buttons[2]->Flags & FF_ButtonExcluded, 0u);
}

TEST(FEngButtons, LastButtonsKeepARowPerScreenWhileRowsLast)
{
    // The two spellings hash to the same value, so the second call updates the row of the first
    // and takes no new one. The value left is 4.
    FE::Button::SetLastButton("Remember.fng", 3);
    FE::Button::SetLastButton("remember.FNG", 4);
    int rows = 0;
    // The table is global and may hold rows from other tests, so only those with this screen's
    // hash are counted.
    for (const ScreenButtonDatum& row : ScreenButtonData) {
        if (row.ScreenHash != FEHashUpper("Remember.fng")) continue;
        ++rows;
        EXPECT_EQ(row.LastButton, 4);
    }
    EXPECT_EQ(rows, 1);
}

// Movies: a package with two movie objects, and the disc's movie folder.
struct MovieFixture : ::testing::Test {
    // The folder is made once for the whole suite. The tests only read from it, so they can share
    // it.
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/zyl-movies-XXXXXX";
        // mkdtemp writes the final name over the X's, so the template must be a writable array and
        // not a string literal.
        sDir = mkdtemp(tmpl);
        std::filesystem::create_directories(sDir / "MOVIES" / "Widescreen");
        // The sets differ on purpose: INTRO has English sound, MUTE has none, and FRENCH has both
        // French and English but no German.
        for (const char* file : {"INTRO.vp6", "INTRO_english.sps", "MUTE.vp6", "FRENCH.vp6", "FRENCH_french.sps", "FRENCH_english.sps"})
            std::ofstream(sDir / "MOVIES" / "Widescreen" / file) << "movie";
        MountDiscFileLayer(sDir.c_str());
    }
    static void TearDownTestSuite()
    {
        // Unmounted before the folder is removed, so the file layer does not point at a folder
        // that is gone.
        UnmountDiscFileLayer();
        std::filesystem::remove_all(sDir);
    }
    // The language is saved in the initializer list, before the body changes it to English.
    MovieFixture() : mSavedLanguage(GetCurrentLanguage())
    {
        SkipMovies = 0;
        LocalizationHostSetLanguage(eLANGUAGE_ENGLISH);
    }
    // The language goes back as it was: left current, a game started later
    // would find it chosen and load neither its texts nor the card's messages.
    ~MovieFixture() override
    {
        // Stops the player while feng and fe still exist, since members are destroyed after this
        // body.
        MoviePlayer_ShutDown();
        SkipMovies = 0;
        LocalizationHostSetLanguage(mSavedLanguage);
    }
    eLanguages mSavedLanguage;
    // Loads a package with two movies, the first named `movie`; true when it loaded.
    bool Load(const char* movie)
    {
        fng::Package p;
        p.name = "Movies";
        p.resources = {fng::Resource{0, movie, 4}, fng::Resource{1, "OTHER", 4}};
        fng::Object first, second;
        first.type = second.type = FE_Movie;
        first.resource = 0;
        second.resource = 1;
        p.objects = {first, second};
        ScopedFEng::AddPackage(fng::WritePackage(p));
        feng->QueuePackagePush("Movies.fng", 0);
        feng.Frame();
        // True says that the package was pushed, not that a movie plays. Tests look at
        // gMoviePlayer for that.
        return feng->IsPackagePushed("Movies.fng");
    }
    // The movie-finished messages queued to the package, or already handed to the game.
    int FinishedMessages()
    {
        // A message sits in the queue until the engine hands it on, and then in the notified list.
        // Adding both makes the count the same whichever side of a frame it is taken.
        int n = 0;
        for (FEMinNode* m = feng->mFEng->MsgQ.GetHead(); m != nullptr; m = m->GetNext())
            n += static_cast<FEMessageNode*>(m)->MsgID == 0xC3960EB9u ? 1 : 0;
        for (unsigned long msg : feng.mInterface.notified) n += msg == 0xC3960EB9u ? 1 : 0;
        return n;
    }
    static inline std::filesystem::path sDir;
    ScopedFEng feng;
    ScopedFEProfiles fe;
};

TEST_F(MovieFixture, ThePackagesFirstMoviePlaysWithItsLanguagesSoundOrEnglish)
{
    ASSERT_TRUE(Load("Intro"));
    ASSERT_NE(gMoviePlayer, nullptr);
    const MoviePlayer::Settings& settings = gMoviePlayer->mSettings;
    // The name "Intro" is turned to upper case for the path. The second object's movie, OTHER,
    // neither replaces the first nor is queued after it.
    EXPECT_STREQ(settings.video_filename, "MOVIES\\Widescreen\\INTRO.vp6") << "only the first movie";
    // The language part in capitals shows that the current language's own name was used. The
    // English fallback writes "_english" in small letters, so the case tells which way was taken.
    EXPECT_STREQ(settings.audio_filename, "MOVIES\\Widescreen\\INTRO_ENGLISH.sps");
    EXPECT_TRUE(settings.sound);
    EXPECT_TRUE(settings.loop);
    EXPECT_EQ(settings.volume, 127u) << "no sound settings: the player's own volume";
    EXPECT_EQ(FinishedMessages(), 0);
}

TEST_F(MovieFixture, TheFrontEndSoundSettingsGiveAMovieItsVolume)
{
    // INTRO appears twice, with -6 and then 9, behind an entry for another movie. That checks both
    // the match by name and that the first match wins.
    const char* const kSettings = R"({"vaults": [{"name": "moviesfx", "database": true, "classes": ["frontend_sfx"],
      "collections": [{"class": "frontend_sfx", "key": "0xC831160A",
                       "fields": {"MovieVolumes": [["OTHER", 5], ["INTRO", -6], ["INTRO", 9]]}}]}]})";
    std::vector<uint8_t> pack;
    std::string error;
    ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(kSettings, pack, error)) << error;
    // The current database is set aside so that the load creates its own, and it is put back once
    // this one is unloaded.
    Attrib::Database* const otherDb = Attrib::Database::sThis;
    Attrib::Database::sThis = nullptr;
    Attrib::Vault* db = LoadAttributeVaultFromPack("MOVIESFX.BIN", "moviesfx", pack.data(), static_cast<unsigned int>(pack.size()));
    ASSERT_NE(db, nullptr);
    const bool loaded = Load("Intro");
    // Copied out before the cleanup, with a guard in case no movie started. The checks wait until
    // after the cleanup because a failed ASSERT returns at once and would leave the wrong database
    // in place.
    const int volume = gMoviePlayer != nullptr ? static_cast<int>(gMoviePlayer->mSettings.volume) : 0;
    VaultTest::UnloadVault("moviesfx", db, true);
    Attrib::Database::sThis = otherDb;

    ASSERT_TRUE(loaded);
    // The setting is read back through a cast to int, so -6 must have kept its sign when it was
    // widened. Zero extension would give a large positive number.
    EXPECT_EQ(volume, -6) << "the first entry of the movie's name, sign-extended";
}

TEST_F(MovieFixture, AnotherLanguageFallsBackToEnglishSound)
{
    LocalizationHostSetLanguage(eLANGUAGE_GERMAN);
    ASSERT_TRUE(Load("French"));
    ASSERT_NE(gMoviePlayer, nullptr);
    // There is no FRENCH_german.sps, so the English file is taken. The small letters mark the
    // fallback path.
    EXPECT_STREQ(gMoviePlayer->mSettings.audio_filename, "MOVIES\\Widescreen\\FRENCH_english.sps");
    // The package has to be gone before the same name is loaded again, since it is the load that
    // starts the movie.
    feng->QueuePackagePop(0);
    feng.Frame();
    LocalizationHostSetLanguage(eLANGUAGE_FRENCH);
    ASSERT_TRUE(Load("French"));
    ASSERT_NE(gMoviePlayer, nullptr);
    EXPECT_STREQ(gMoviePlayer->mSettings.audio_filename, "MOVIES\\Widescreen\\FRENCH_FRENCH.sps");
}

TEST_F(MovieFixture, AMovieWithoutSoundPlaysSilently)
{
    ASSERT_TRUE(Load("Mute"));
    ASSERT_NE(gMoviePlayer, nullptr);
    // With no sound file even in English, the movie still gets a player, with sound off and an
    // empty audio name.
    EXPECT_FALSE(gMoviePlayer->mSettings.sound);
    EXPECT_STREQ(gMoviePlayer->mSettings.audio_filename, "");
}

TEST_F(MovieFixture, AMissingSkippedOrRefusedMovieStillFinishes)
{
    struct Case {
        const char* movie;
        int skip;
    };
    // The three ways for a movie not to start: no such file, skipping switched on for a file that
    // exists, and a name that is refused before any file is looked for.
    for (const Case c : {Case{"Missing", 0}, Case{"Intro", 1}, Case{"..", 0}}) {
        SCOPED_TRACE(c.movie);
        SkipMovies = c.skip;
        ASSERT_TRUE(Load(c.movie));
        EXPECT_EQ(gMoviePlayer, nullptr) << "nothing plays";
        // The message is sent although nothing played, because a screen that waits for the end of
        // its movie would otherwise wait for ever.
        EXPECT_EQ(FinishedMessages(), 1) << "the package hears it finished";
        feng->QueuePackagePop(0);
        feng.Frame();
        // Both places that FinishedMessages counts are emptied, so each case sees its own single
        // message.
        feng->mFEng->MsgQ.Purge();
        feng.mInterface.notified.clear();
    }
}

TEST(FEngMovies, NamesThatWouldLeaveTheMovieFolderAreRefused)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // 256 letters, none of them forbidden, so this name can be refused for its length alone.
    const std::string longName(256, 'a');
    // Refused are both kinds of slash, a drive colon, the parent folder, the empty name and null.
    // A plain name passes.
    for (const Case c : {Case{"INTRO", true}, Case{"a/b", false}, Case{"a\\b", false}, Case{"..", false},
                         Case{"C:INTRO", false}, Case{"/INTRO", false}, Case{"", false}, Case{longName.c_str(), false},
                         Case{nullptr, false}}) {
        // A null pointer must not be streamed as text, so the message prints a word in its place.
        EXPECT_EQ(FEngIsSafeMovieName(c.name), c.safe) << (c.name != nullptr ? c.name : "null");
    }
}

}  // namespace
