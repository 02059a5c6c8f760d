// Subtitles: the subtitler a movie's name chooses, the key frames of its
// ".sub" file fired one a tick on the movie's clock, texts, object triggers
// and the tutorial's three lines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/localization/Languages.h"
#include "frontend/subtitles/SubTitler.h"
#include "host/dvd/DVD.h"
#include "host/os/OSTime.h"
#include "lib/ChunkWriter.h"
#include "lib/GlyphFontWriter.h"
#include "lib/SubtitleWriter.h"
#include "support/LanguageStrings.h"
#include "support/ScopedFEng.h"
#include "tests/movie/MovieFixture.h"

namespace {

// Runs subtitlers against a small interface package built in memory, with subtitle files written
// to the test disc as each test needs them. The usual path is to write the file, create the
// subtitler, call BeginningMovie, report the first frame and then send kTick updates, while the
// movie's clock moves separately through AdvanceMs. Results are read from the package's strings,
// objects and scripts, and from the subtitler's key frame index. The package, language and string
// table are shared by whatever a test runs, so state left by one subtitler is still there for the
// next until TearDown.
constexpr unsigned int kTick = 0xC98356BAu;
constexpr unsigned int kString = 0x599B8442u, kBacking = 0x8BD49BCCu;
constexpr unsigned int kShow = 0x001CA7C0u, kHide = 0x0016A259u, kNull = 0x001A20BAu;
const unsigned int kHello = bStringHash("SUB_HELLO"), kAgain = bStringHash("SUB_AGAIN"), kBlank = bStringHash("SUB_BLANK");
constexpr const char* kPackage = "Subs.fng";

fng::Object Named(unsigned long type, unsigned long hash, std::vector<std::string> scripts = {})
{
    fng::Object o;
    o.type = type;
    o.nameHash = hash;
    for (const std::string& s : scripts) {
        fng::Script script;
        script.name = s;
        o.scripts.push_back(script);
    }
    return o;
}

// Builds a script known by its id alone, for ids that come from a formatted name.
fng::Script ScriptWithId(unsigned long id)
{
    fng::Script s;
    s.id = id;
    return s;
}

// A missing string object gives "?", so it can't pass for a cleared one. A null buffer and an
// empty text both give u"".
std::u16string Text(const FEString* s)
{
    if (s == nullptr) return u"?";
    const short* text = s->string.GetString();
    return text == nullptr ? u"" : std::u16string(reinterpret_cast<const char16_t*>(text));
}

class SubtitleTest : public movietest::MovieTest {
protected:
    void SetUp() override
    {
        MovieTest::SetUp();
        OSHostUseVirtualClock(true, OSSecondsToTicks(10));
        // A plain generic subtitler loads no file in English, so French is the default here and
        // tests about English switch to it themselves.
        LocalizationHostSetLanguage(eLANGUAGE_FRENCH);
        AddLanguageString(kHello, "Bonjour");
        AddLanguageString(kAgain, "Encore");
        AddLanguageString(kBlank, "");
        fng::Package p;
        p.name = "Subs";
        fng::Object group = Named(FE_Group, FEHashUpper("CREW_A"), {"SHOW"});
        // The child is tied to its group by number: its parent value must equal this guid.
        group.guid = 50;
        fng::Object child = Named(FE_Image, FEHashUpper("CREW_A_PHOTO"), {"SHOW"});
        child.parent = 50;
        fng::Object line1 = Named(FE_String, 0x94AF4029u, {"SHOW"});
        fng::Object line2 = Named(FE_String, 0x7D7FFADAu), line3 = Named(FE_String, 0x7D7FFADBu);
        // Lines two and three carry one script for each number of lines the first may take;
        // "%d_LINE" with 2 is the id of "2_LINE", which the tutorial test looks up.
        for (fng::Object* l : {&line2, &line3}) {
            l->scripts.push_back(ScriptWithId(FE::String::HashString("%d_LINE", 1)));
            l->scripts.push_back(ScriptWithId(FE::String::HashString("%d_LINE", 2)));
        }
        // The bare hashes are the tutorial's objects: 0xC79F28F2 is shown with a line, 0x2BD9F6BD
        // takes the header label and 0x89A33D6D holds the shapes.
        p.objects = {Named(FE_String, kString, {"SHOWSUBS"}), Named(FE_Image, kBacking), group, child,
                     Named(FE_Group, 0xC79F28F2u, {"SHOW", "HIDE"}), Named(FE_String, 0x2BD9F6BDu), line1, line2,
                     line3, Named(FE_Group, 0x89A33D6Du, {"SHOW", "HIDE"})};
        ScopedFEng::AddPackage(fng::WritePackage(p));
        // The push is only queued here; a frame must run before the package can be found.
        mFeng->QueuePackagePush(kPackage, 0);
        mFeng.Frame();
        ASSERT_TRUE(mFeng->IsPackagePushed(kPackage));
    }
    void TearDown() override
    {
        ClearLanguageStrings();
        LocalizationHostSetLanguage(eLANGUAGE_ENGLISH);
        MovieTest::TearDown();
    }
    // Writes the movie's subtitle file on the disc.
    static void WriteSubtitles(const char* movie, const std::vector<unsigned char>& bytes)
    {
        std::filesystem::create_directories(movietest::Disc().File("SUBTITLES"));
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before DVDInit runs. Binary mode keeps them from being changed as line ends.
        std::ofstream(movietest::Disc().File("SUBTITLES") + "/" + movie + ".sub", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        DVDInit();
    }
    // Time does not move between these updates, so n ticks see the same movie time and show how
    // many key frames that moment allows.
    static void Ticks(SubTitler& s, int n)
    {
        for (int i = 0; i < n; ++i) s.Update(kTick);
    }
    FEString* String(unsigned int hash) { return FE::String::FindString(kPackage, hash); }
    FEObject* Object(unsigned int hash) { return FE::Object::FindObject(kPackage, hash); }

    ScopedFEng mFeng;
};

TEST_F(SubtitleTest, TheMoviesNameChoosesTheSubtitlerAndOnlyGenericOnesKeepQuietInEnglish)
{
    WriteSubtitles("Any", SubtitleWriter::SubtitleFile({{0.0f, kHello}}));
    // Trigger and generic can both be true: the BossDefeat_ and Seq01_ subtitlers are of both
    // types and still load in English. "tutorial_lower" shows that the prefix is matched with its
    // case, as it falls back to the plain generic one.
    struct Case {
        const char* movie;
        bool tutorial, trigger, generic;
        bool loadsInEnglish;
    } cases[] = {
        {"Tutorial_Drive", true, false, false, true}, {"Crew_Any", false, true, false, true},
        {"BossDefeat_Any", false, true, true, true},  {"Seq01_Any", false, true, true, true},
        {"Intro_Any", false, false, true, false},     {"tutorial_lower", false, false, true, false},
    };
    for (const Case& c : cases) {
        // Each reads the same file: the part of the name after its prefix does not matter here.
        const std::string file = std::string("SUBTITLES/") + c.movie + ".sub";
        std::filesystem::copy_file(movietest::Disc().File("SUBTITLES/Any.sub"), movietest::Disc().File(file.c_str()),
                                   std::filesystem::copy_options::overwrite_existing);
        DVDInit();
        for (eLanguages language : {eLANGUAGE_ENGLISH, eLANGUAGE_GERMAN}) {
            LocalizationHostSetLanguage(language);
            SubTitler* s = SubTitler::CreateSubTitler(c.movie);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(SubTitler::s_pCurrentSubtitler, s);
            EXPECT_EQ(dynamic_cast<TutorialSubTitler*>(s) != nullptr, c.tutorial) << c.movie;
            EXPECT_EQ(dynamic_cast<ScriptTriggerSubTitler*>(s) != nullptr, c.trigger) << c.movie;
            EXPECT_EQ(dynamic_cast<GenericSubTitler*>(s) != nullptr, c.generic) << c.movie;
            s->BeginningMovie(c.movie, kPackage);
            // For Intro_Any the data stays null in English and is set in German; the other
            // prefixes load in both.
            EXPECT_EQ(s->m_pData != nullptr, language != eLANGUAGE_ENGLISH || c.loadsInEnglish) << c.movie;
            delete s;
            EXPECT_EQ(SubTitler::s_pCurrentSubtitler, nullptr);
        }
    }
}

TEST_F(SubtitleTest, KeyFramesFireOneATickOnTheMoviesClockFromItsFirstFrame)
{
    WriteSubtitles("Night", SubtitleWriter::SubtitleFile({{0.0f, kHello}, {0.0f, kAgain}, {1.0f, kNull},
                                                          {2.0f, kHello}, {2.5f, kBlank}}));
    SubTitler* s = SubTitler::CreateSubTitler("Night");
    s->BeginningMovie("Night", kPackage);
    ASSERT_NE(s->m_pData, nullptr);
    FEString* text = String(kString);
    FEObject* backing = Object(kBacking);
    EXPECT_TRUE(FE::Object::IsScriptSet(text, FE::String::HashString("SHOWSUBS")));

    // This half second passes before the first frame and must not count towards the movie's time.
    AdvanceMs(500);
    Ticks(*s, 3);
    EXPECT_EQ(s->m_CurrentKeyFrame, 0u) << "none before the first frame is up";
    SubTitler::NotifyFirstFrame();
    s->Update(0x12345678u);
    EXPECT_EQ(s->m_CurrentKeyFrame, 0u) << "only the engine's tick fires";
    s->Update(kTick);
    EXPECT_EQ(text->LabelHash, kHello) << "time 0 fires on the first tick";
    EXPECT_FLOAT_EQ(FE::Object::GetTopLeftY(backing), FE::Object::GetTopLeftY(text) - 4.0f);
    s->Update(kTick);
    EXPECT_EQ(text->LabelHash, kAgain) << "the second of one time fires on the next tick";
    // At 0.9 s the key frame at 1 s is not due yet, so the index stays at 2 however many ticks
    // come.
    AdvanceMs(900);
    Ticks(*s, 2);
    EXPECT_EQ(s->m_CurrentKeyFrame, 2u);

    // Paused, the movie's time stands still.
    s->Pause();
    AdvanceMs(5000);
    Ticks(*s, 2);
    EXPECT_EQ(s->m_CurrentKeyFrame, 2u);
    s->UnPause();
    AdvanceMs(150);
    s->Update(kTick);
    // 0.9 s before the pause and 0.15 s after it make 1.05 s. Counting the wait before the first
    // frame would add 0.5 s, and counting the pause would add 5 s.
    EXPECT_NEAR(s->m_TimeElapsed, 1.05f, 0.001f);
    EXPECT_EQ(s->m_CurrentKeyFrame, 3u) << "the key frame at 1 s";
    EXPECT_EQ(Text(text), u"") << "NULL clears the text";
    EXPECT_FLOAT_EQ(FE::Object::GetTopLeftY(backing), 6000.0f) << "and moves the panel off screen";

    // The movie is now at 2.05 s, past the key frame at 2 s. It puts a text back, so that the
    // blank label at 2.5 s has something to clear.
    AdvanceMs(1000);
    s->Update(kTick);
    EXPECT_EQ(text->LabelHash, kHello);
    AdvanceMs(500);
    s->Update(kTick);
    EXPECT_EQ(Text(text), u"") << "a label with an empty text acts as NULL";
    EXPECT_FLOAT_EQ(FE::Object::GetTopLeftY(backing), 6000.0f);
    delete s;
}

TEST_F(SubtitleTest, AFileWithoutItsEndRecordIsReadToItsLastWholeRecord)
{
    const std::vector<unsigned char> open = SubtitleWriter::SubtitleFile({{0.0f, kHello}, {0.1f, kAgain}}, false);
    struct Case {
        std::vector<unsigned char> bytes;
        int keyFrames;
    } cases[] = {
        {SubtitleWriter::SubtitleFile({{0.0f, kHello}, {0.1f, kAgain}}), 2},
        {open, 2},
        {std::vector<unsigned char>(open.begin(), open.begin() + 13), 1},  // cut inside the second record
        {SubtitleWriter::SubtitleFile({}), 0},
        {{}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(CountSubtitleKeyFrames(c.bytes.data(), static_cast<int>(c.bytes.size())), c.keyFrames);
        // A name of its own: the file layer keeps the sizes of files it opened.
        const std::string movie = "Cut" + std::to_string(n++);
        WriteSubtitles(movie.c_str(), c.bytes);
        SubTitler* s = SubTitler::CreateSubTitler(movie.c_str());
        s->BeginningMovie(movie.c_str(), kPackage);
        SubTitler::NotifyFirstFrame();
        // The second key frame is due at 0.1 s, so it must fire as soon as the time is reached.
        // Ten ticks are far more than the two records need, which would expose a read past the
        // end.
        AdvanceMs(100);
        Ticks(*s, 10);
        EXPECT_EQ(s->m_CurrentKeyFrame, static_cast<unsigned int>(c.keyFrames)) << "nothing past the file fires";
        delete s;
    }
}

TEST_F(SubtitleTest, ObjectKeyFramesShowTheObjectAndAllItHoldsAndMixedOnesSkipTextsInEnglish)
{
    // An object key frame carries the object's name hash where a text one carries its label.
    const unsigned int crew = FEHashUpper("CREW_A");
    WriteSubtitles("Crew_A", SubtitleWriter::SubtitleFile({{0.0f, crew}}));
    WriteSubtitles("BossDefeat_A", SubtitleWriter::SubtitleFile({{0.0f, kHello}, {0.0f, crew}}));
    LocalizationHostSetLanguage(eLANGUAGE_ENGLISH);
    SubTitler* s = SubTitler::CreateSubTitler("Crew_A");
    s->BeginningMovie("Crew_A", kPackage);
    SubTitler::NotifyFirstFrame();
    s->Update(kTick);
    EXPECT_TRUE(FE::Object::IsScriptSet(Object(crew), kShow));
    EXPECT_TRUE(FE::Object::IsScriptSet(Object(FEHashUpper("CREW_A_PHOTO")), kShow)) << "through the group";
    delete s;

    for (eLanguages language : {eLANGUAGE_ENGLISH, eLANGUAGE_FRENCH}) {
        LocalizationHostSetLanguage(language);
        // The package stays pushed between rounds, so the label is reset to keep an earlier text
        // from deciding the result.
        String(kString)->SetLabelHash(0);
        s = SubTitler::CreateSubTitler("BossDefeat_A");
        s->BeginningMovie("BossDefeat_A", kPackage);
        SubTitler::NotifyFirstFrame();
        // Two ticks are enough for both key frames, one each, whether or not the text is skipped.
        Ticks(*s, 2);
        EXPECT_EQ(String(kString)->LabelHash, language == eLANGUAGE_ENGLISH ? 0u : kHello) << language;
        // The upcast names the trigger base whose m_pObject is meant, as this subtitler is a
        // generic one too.
        EXPECT_EQ(static_cast<ScriptTriggerSubTitler*>(dynamic_cast<BossDefeatSubTitler*>(s))->m_pObject, Object(crew));
        delete s;
    }
}

TEST_F(SubtitleTest, ATutorialLineThatTakesTwoLinesSetsTheOtherTwoForTwo)
{
    // The demo font measures the first line.
    ChunkWriter w;
    const std::vector<unsigned char> payload =
        GlyphFontWriter::FontChunkPayload(GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR));
    w.AddChunk(kFontChunkId, payload.data(), payload.size());
    // Chunks are read through a bChunk pointer, so the bytes are copied into word-aligned storage,
    // rounded up to whole words: 10 bytes would take 3 words. The vector must live until the font
    // is unloaded at the end.
    std::vector<unsigned int> words((w.GetBuffer().size() + 3) / 4);
    std::memcpy(words.data(), w.GetBuffer().data(), w.GetBuffer().size());
    bChunk* chunk = reinterpret_cast<bChunk*>(words.data());
    ASSERT_TRUE(LoaderFEFont(chunk));
    const FEngFont* font = FEngFonts.GetTail();
    const unsigned int label = bStringHash("TUT_STEER");
    // The key frame carries the bare label, and the three lines take hashes made from it with _A,
    // _B and _C. Only _A gets a text, since the other two are checked by label.
    AddLanguageString(bStringHash("_A", label), "STEER WITH THE REMOTE");
    FEString* line1 = String(0x94AF4029u);
    line1->Handle = font->FontHash;
    // Room for a little over half the text: "STEER WITH" and "THE REMOTE".
    const char* line = "STEER WITH THE REMOTE";
    // The 21 characters leave zeros behind them in the array, which end the text for GetTextWidth.
    short wide[32] = {};
    for (int i = 0; line[i] != '\0'; ++i) wide[i] = line[i];
    line1->MaxWidth = static_cast<unsigned long>(font->GetTextWidth(wide, 0) * 0.6f);

    // All three share time 0, so each takes a tick of its own: the shapes, then the line, then
    // NULL.
    WriteSubtitles("Tutorial_Steer", SubtitleWriter::SubtitleFile({{0.0f, 0x5A8E4EBEu}, {0.0f, label}, {0.0f, kNull}}));
    SubTitler* s = SubTitler::CreateSubTitler("Tutorial_Steer");
    s->BeginningMovie("Tutorial_Steer", kPackage);
    // The header comes from the part of the movie's name after its prefix and is set before the
    // first frame.
    EXPECT_EQ(String(0x2BD9F6BDu)->LabelHash, bStringHashUpper("TUTORIAL_HEADER_Steer"));
    // This stays false until a line has been shown, and turns true after the second tick.
    EXPECT_FALSE(s->CanStartRandomizingStrings());
    SubTitler::NotifyFirstFrame();
    s->Update(kTick);
    EXPECT_TRUE(FE::Object::IsScriptSet(Object(0x89A33D6Du), kShow)) << "0x5A8E4EBE shows the shapes";
    s->Update(kTick);
    EXPECT_EQ(Text(line1), u"STEER WITH THE REMOTE");
    for (unsigned int line : {0x7D7FFADAu, 0x7D7FFADBu})
        EXPECT_TRUE(FE::Object::IsScriptSet(Object(line), FE::String::HashString("2_LINE"))) << line;
    EXPECT_EQ(String(0x7D7FFADAu)->LabelHash, bStringHash("_B", label));
    EXPECT_EQ(String(0x7D7FFADBu)->LabelHash, bStringHash("_C", label));
    EXPECT_TRUE(FE::Object::IsScriptSet(Object(0xC79F28F2u), kShow));
    EXPECT_TRUE(s->CanStartRandomizingStrings());
    // In a tutorial, NULL hides both the line's group and the shapes.
    s->Update(kTick);
    EXPECT_TRUE(FE::Object::IsScriptSet(Object(0xC79F28F2u), kHide));
    EXPECT_TRUE(FE::Object::IsScriptSet(Object(0x89A33D6Du), kHide));
    delete s;
    EXPECT_TRUE(UnloaderFEFont(chunk));
}

}  // namespace
