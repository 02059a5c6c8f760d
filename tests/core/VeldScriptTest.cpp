// Tests of VeldScript: word cutting, commands and arguments, typed reads, includes.
#include "core/script/VeldScript.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Korb.hpp"
#include "host/dvd/DVD.h"
#include "host/os/OS.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkFileSys.h"
#include "support/DiscFileLayer.h"

namespace fs = std::filesystem;

namespace {

struct Word {
    std::string text;
    bool command;
    int line;
};

std::vector<Word> Words(VeldScript& script)
{
    std::vector<Word> words;
    for (int i = 0; i < script.NumEntries; ++i) {
        const VeldScriptEntry& e = script.EntryTable[i];
        words.push_back({script.GetName(&e), e.IsCommand != 0, e.LineNumber});
    }
    return words;
}

std::vector<std::string> Texts(VeldScript& script)
{
    std::vector<std::string> texts;
    for (const Word& w : Words(script)) texts.push_back(w.text);
    return texts;
}

}  // namespace

TEST(VeldScript, CutsWordsCommandsAndLines)
{
    // With 0 as the last argument, errors are left in ErrorText and reading goes on;
    // DefaultErrorFunctionStops passes 1 and expects the process to end.
    VeldScript script("test", "car: \"big red\" 3,4 // the colour, then the size\nwheel: 1.5e2", 0);
    const std::vector<Word> words = Words(script);
    ASSERT_EQ(words.size(), 6u);
    const Word expected[] = {{"CAR:", true, 1}, {"big red", false, 1}, {"3", false, 1},
                             {"4", false, 1},   {"WHEEL:", true, 2},  {"1.5e2", false, 2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(words[i].text, expected[i].text) << i;
        EXPECT_EQ(words[i].command, expected[i].command) << i;
        EXPECT_EQ(words[i].line, expected[i].line) << i;
    }
    EXPECT_EQ(script.NumFiles, 1);
    // Text from memory still takes a file slot, and this placeholder name is what the error
    // messages print.
    EXPECT_STREQ(script.FileTable[0].Filename, "<unknown>");

    EXPECT_STREQ(script.GetNextCommand(), "CAR:");
    EXPECT_STREQ(script.GetNextArgument(), "big red");
    EXPECT_STREQ(script.GetNextCommand(), "WHEEL:");  // 3 and 4 are skipped
    EXPECT_FLOAT_EQ(script.GetNextArgumentFloat(), 150.0f);
    EXPECT_EQ(script.GetNextCommand(), nullptr);
}

TEST(VeldScript, QuotesAndComments)
{
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // Inside quotes a doubled quote stands for one quote, so the first text gives a"b. Commas,
    // equals signs, tabs and line ends only separate words, so the fourth text gives none, but a
    // line feed inside quotes stays part of the word.
    const Case cases[] = {
        {"\"a\"\"b\"", {"a\"b"}},
        {"x\"y z\"w", {"xy zw"}},           // quotes open and close inside a word
        {"a//b c", {"a//b", "c"}},          // "//" inside a word is ordinary
        {"// only a comment\r\n  ,= \t", {}},
        {"", {}},
        {"\"two\nlines\" next", {"two\nlines", "next"}},
    };
    for (const Case& c : cases) {
        VeldScript script("test", c.text, 0);
        EXPECT_EQ(Texts(script), c.words) << c.text;
    }
    // A line feed inside quotes is not counted.
    VeldScript script("test", "\"a\nb\" c:\nd", 0);
    const std::vector<Word> words = Words(script);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1].line, 1);
    EXPECT_EQ(words[2].line, 2);
}

TEST(VeldScript, CommandsByName)
{
    VeldScript script("test", "first: 1 2 car: red other: car: blue", 0);
    // The named search ignores case and runs forward from the cursor, passing over FIRST: and its
    // arguments. It does not wrap round, so the third search finds nothing although two car:
    // commands lie behind.
    EXPECT_STREQ(script.GetNextCommand("car:"), "CAR:");
    EXPECT_STREQ(script.GetNextArgument(), "red");
    EXPECT_STREQ(script.GetNextCommand("CAR:"), "CAR:");
    EXPECT_STREQ(script.GetNextArgument(), "blue");
    EXPECT_EQ(script.GetNextCommand("car:"), nullptr);
}

TEST(VeldScript, IntegerArguments)
{
    struct Case {
        const char* word;
        int value;
        const char* error;
    };
    // Words such as YES and No give 1 and 0, and a 0x prefix selects base 16, so 0x10 gives 16. A
    // leading plus is refused just as a plain word is: the result is 0 and the report quotes the
    // word.
    const Case cases[] = {
        {"YES", 1, ""},
        {"true", 1, ""},
        {"No", 0, ""},
        {"0x10", 16, ""},
        {"-7", -7, ""},
        {"42", 42, ""},
        {"+7", 0, "Expected a number but found +7 in line 1 in <unknown>\n"},
        {"seven", 0, "Expected a number but found seven in line 1 in <unknown>\n"},
    };
    for (const Case& c : cases) {
        VeldScript script("test", (std::string("n: ") + c.word).c_str(), 0);
        script.GetNextCommand();
        EXPECT_EQ(script.GetNextArgumentInt(), c.value) << c.word;
        EXPECT_STREQ(script.ErrorText, c.error) << c.word;
    }
}

TEST(VeldScript, NarrowArguments)
{
    // A value passes if its bits fit the type, signed or unsigned: a short takes -32768 to 65535,
    // so 65535 reads as -1, while 65536 needs a seventeenth bit and is reported. For a char, 255
    // likewise reads as -1, and 256 and -129 are refused.
    VeldScript script("test", "n: 65535 65536 -32768 255 256 -129", 0);
    script.GetNextCommand();
    EXPECT_EQ(script.GetNextArgumentShort(), -1);
    EXPECT_STREQ(script.ErrorText, "");
    EXPECT_EQ(script.GetNextArgumentShort(), 0);
    EXPECT_STREQ(script.ErrorText, "Parameter 65536 wouldn't fit into short in line 1 in <unknown>\n");
    // Emptied by hand so that the next check for an empty text proves that no new report was made.
    script.ErrorText[0] = '\0';
    EXPECT_EQ(script.GetNextArgumentShort(), -32768);
    EXPECT_EQ(script.GetNextArgumentChar(), -1);
    EXPECT_STREQ(script.ErrorText, "");
    EXPECT_EQ(script.GetNextArgumentChar(), 0);
    EXPECT_STREQ(script.ErrorText, "Parameter 256 wouldn't fit into char in line 1 in <unknown>\n");
    script.GetNextArgumentChar();
    EXPECT_STREQ(script.ErrorText, "Parameter -129 wouldn't fit into char in line 1 in <unknown>\n");
}

TEST(VeldScript, WideFloatAndVectorArguments)
{
    // The first number needs more than 32 bits, so it shows that the wide read keeps the upper
    // part.
    VeldScript script("test", "v: 12345678901234 1.5 -2 0.25 3", 0);
    script.GetNextCommand();
    EXPECT_EQ(script.GetNextArgumentS64(), 12345678901234LL);
    const bVector3 v = script.GetNextArgumentVector3();
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, -2.0f);
    EXPECT_FLOAT_EQ(v.z, 0.25f);
    EXPECT_EQ(script.GetNextArgumentS64(), 3);
    // Missing arguments give the fallbacks after a report.
    EXPECT_EQ(script.GetNextArgumentS64(), 0);
    EXPECT_EQ(script.GetNextArgumentFloat(), 0.0f);
    EXPECT_STREQ(script.ErrorText, "Not enough arguments in line 1 in <unknown>\n");
}

TEST(VeldScript, CommandWithoutArguments)
{
    VeldScript script("test", "alone:\nnext: 1", 0);
    EXPECT_STREQ(script.GetNextCommand(), "ALONE:");
    // The next entry is NEXT:, a command, which ends the argument list. A read here reports and
    // returns null instead of taking it.
    EXPECT_FALSE(script.IsAnotherArgument());
    EXPECT_EQ(script.GetNextArgumentString(), nullptr);
    EXPECT_STREQ(script.ErrorText, "Not enough arguments in line 1 in <unknown>\n");
    EXPECT_STREQ(script.GetNextCommand(), "NEXT:");  // the cursor did not move
}

// As the reader would take it: only an include command followed by its
// argument splices in a file, however the words are quoted or cased.
TEST(VeldScript, ATextSplicesAFileOnlyWhereTheReaderWould)
{
    // Quotes only join characters, so "INCLUDE"SCRIPT: becomes one word, and it is the closing
    // colon that makes a command, quoted or not. An empty quoted name still counts as an argument.
    // Nothing is spliced when the command's name has extra letters, when no argument follows, or
    // when another command such as next: comes first.
    const struct {
        const char* text;
        bool splices;
    } cases[] = {
        {"a: 1\nINCLUDESCRIPT: x", true},
        {"a: 1 includescript: x", true},
        {"a: \"INCLUDE\"SCRIPT: x", true},
        {"a: 1 \"INCLUDESCRIPT:\" \"x\"", true},
        {"INCLUDESCRIPT: \"\"", true},
        {"a: \"INCLUDESCRIPT\" b: 2", false},
        {"name: \"MYINCLUDESCRIPTS\"", false},
        {"a: 1 INCLUDESCRIPT:", false},
        {"INCLUDESCRIPT: next: 1", false},
        {"XXXXXXXXXXXXXXXXXXXXINCLUDESCRIPT: x", false},
        {"INCLUDESCRIPTX: x", false},
        {"// INCLUDESCRIPT: x\na: 1", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(VeldScript::SplicesAFile(c.text, int(std::strlen(c.text))), c.splices) << c.text;
}

TEST(VeldScript, DefaultErrorFunctionStops)
{
    EXPECT_DEATH(
        {
            VeldScript script("test", "alone:", 1);
            script.GetNextCommand();
            script.GetNextArgumentString();
        },
        "");
}

TEST(VeldScript, LongWordsKeepTheErrorTextInBounds)
{
    const std::string word(2000, 'q');
    VeldScript script("test", ("n: " + word).c_str(), 0);
    script.GetNextCommand();
    EXPECT_EQ(script.GetNextArgumentInt(), 0);
    // The report with its 2000-letter word is longer than the buffer, so it is cut; a length below
    // sizeof leaves room for the closing zero.
    EXPECT_LT(std::string(script.ErrorText).size(), sizeof(script.ErrorText));
    EXPECT_EQ(std::string(script.ErrorText).substr(0, 28), "Expected a number but found ");

    // An overlong text from code is a fault; the buffer is never overrun.
    bAssertFailFunctionType saved = bAssertFailFunction;
    bAssertFailFunction = [](const char* text) { throw std::runtime_error(text); };
    EXPECT_THROW(script.Error("%s", word.c_str()), std::runtime_error);
    bAssertFailFunction = saved;
    // By the time the handler throws, the buffer is filled up to its last byte, which holds the
    // closing zero.
    EXPECT_EQ(std::string(script.ErrorText).size(), sizeof(script.ErrorText) - 1);
}

TEST(VeldScript, EntryTableGrows)
{
    std::string text = "many:";
    for (int i = 0; i < 1000; ++i) text += " " + std::to_string(i % 10);
    VeldScript script("test", text.c_str(), 0);
    ASSERT_EQ(script.NumEntries, 1001);
    EXPECT_GE(script.MaxEntries, 1001);
    script.GetNextCommand();
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(script.GetNextArgumentInt(), i % 10) << i;
    EXPECT_EQ(script.GetNextCommand(), nullptr);
}

TEST(VeldScript, SkipsRunsOfArgumentsLongerThanTheOffsetField)
{
    // 70000 arguments: more than a 16-bit jump covers.
    std::string text = "x:";
    for (int i = 0; i < 70000; ++i) text += " 1";
    text += " y: 2";
    VeldScript script("test", text.c_str(), 0);
    EXPECT_STREQ(script.GetNextCommand(), "X:");
    // Y: is entry 70001. A distance cut to 16 bits would be 70001 - 65536 = 4465 and land among
    // the arguments.
    EXPECT_STREQ(script.GetNextCommand(), "Y:");
    EXPECT_EQ(script.GetNextArgumentInt(), 2);
}

// ---- Files and includes on a disc folder ---------------------------------------

class VeldScriptFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char tmpl[] = "/tmp/zyl-veld-XXXXXX";
        // mkdtemp writes the chosen name over the X letters, so tmpl has to be a writable array.
        sDir = mkdtemp(tmpl);
        const fs::path disc = sDir / "disc";
        fs::create_directories(disc / "SCRIPTS");
        // A chain MAIN -> A -> B -> C fills four files; DEEP -> A2 -> B2 -> C2 -> D2 is one too many.
        Write(disc / "SCRIPTS" / "MAIN.TXT", "start: 1\nINCLUDESCRIPT: SCRIPTS/A.TXT\nend: 9\n");
        Write(disc / "SCRIPTS" / "A.TXT", "a: 2\nincludescript: SCRIPTS/B.TXT\n");
        Write(disc / "SCRIPTS" / "B.TXT", "b: 3\nINCLUDESCRIPT: SCRIPTS/C.TXT\n");
        Write(disc / "SCRIPTS" / "C.TXT", "c: 4\n");
        Write(disc / "SCRIPTS" / "DEEP.TXT", "start: 1\nINCLUDESCRIPT: SCRIPTS/A2.TXT\nend: 9\n");
        Write(disc / "SCRIPTS" / "A2.TXT", "INCLUDESCRIPT: SCRIPTS/B2.TXT\n");
        Write(disc / "SCRIPTS" / "B2.TXT", "INCLUDESCRIPT: SCRIPTS/C2.TXT\n");
        Write(disc / "SCRIPTS" / "C2.TXT", "INCLUDESCRIPT: SCRIPTS/D2.TXT\n");
        Write(disc / "SCRIPTS" / "D2.TXT", "d: 5\n");
        Write(disc / "SCRIPTS" / "LOOP.TXT", "loop: 1\nINCLUDESCRIPT: SCRIPTS/LOOP.TXT\n");
        // Lies beside the disc folder, not in it, where a name that climbs with .. would reach it.
        Write(sDir / "SECRET.TXT", "secret: 1\n");
        // Files are read through the game file layer, over the disc device.
        MountDiscFileLayer(disc.c_str());
    }
    static void TearDownTestSuite()
    {
        // The layer reads from this folder, so it is unmounted before the folder is removed.
        UnmountDiscFileLayer();
        fs::remove_all(sDir);
    }

    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

    static fs::path sDir;
};
fs::path VeldScriptFiles::sDir;

TEST_F(VeldScriptFiles, FourNestedFilesAreSplicedInReadingOrder)
{
    VeldScript script("SCRIPTS/MAIN.TXT", 0);
    EXPECT_STREQ(script.ErrorText, "");
    EXPECT_EQ(script.NumFiles, 4);
    // Each file's words come straight after the argument that named it, and the include command
    // and its argument stay in the table. END: therefore follows the words of C.TXT.
    const std::vector<std::string> expected = {"START:", "1", "INCLUDESCRIPT:", "SCRIPTS/A.TXT", "A:", "2",
                                               "INCLUDESCRIPT:", "SCRIPTS/B.TXT", "B:", "3", "INCLUDESCRIPT:",
                                               "SCRIPTS/C.TXT", "C:", "4", "END:", "9"};
    EXPECT_EQ(Texts(script), expected);
    // Included words keep their own files and lines.
    EXPECT_EQ(script.EntryTable[12].FileNumber, 3);
    // Entry 12 is C:, the first word of the fourth file, and entry 14 is END:, back in MAIN.TXT as
    // file 0.
    EXPECT_EQ(script.EntryTable[12].LineNumber, 1);
    EXPECT_EQ(script.EntryTable[14].FileNumber, 0);
    EXPECT_EQ(script.EntryTable[14].LineNumber, 3);

    EXPECT_STREQ(script.GetNextCommand("c:"), "C:");
    EXPECT_EQ(script.GetNextArgumentInt(), 4);
    EXPECT_STREQ(script.GetNextCommand(), "END:");
}

TEST_F(VeldScriptFiles, AFifthFileIsReportedAtTheOutermostLevel)
{
    VeldScript script("SCRIPTS/DEEP.TXT", 0);
    EXPECT_STREQ(script.ErrorText, "Too many nested INCLUDESCRIPT commands at <unknown>\n");
    // DEEP, A2, B2 and C2 fill the four slots and D2 finds none. The whole nested chain is then
    // dropped, so only the outermost file and its own words remain, and END: is still read.
    EXPECT_EQ(script.NumFiles, 1);
    const std::vector<std::string> expected = {"START:", "1", "INCLUDESCRIPT:", "SCRIPTS/A2.TXT", "END:", "9"};
    EXPECT_EQ(Texts(script), expected);
}

TEST_F(VeldScriptFiles, AnIncludeCycleEnds)
{
    VeldScript script("SCRIPTS/LOOP.TXT", 0);
    // Each pass through LOOP.TXT takes a new file slot, so the cycle meets the same limit as a
    // chain that is too deep.
    EXPECT_STREQ(script.ErrorText, "Too many nested INCLUDESCRIPT commands at <unknown>\n");
    EXPECT_EQ(script.NumFiles, 1);
}

TEST_F(VeldScriptFiles, IncludeNamesStayInsideTheFolder)
{
    // Names are refused for parent steps, a leading separator or a colon. SCRIPTS/C.TXT exists, so
    // its two rooted forms are refused for their shape and not because the file is absent.
    for (const char* name : {"../SECRET.TXT", "SCRIPTS/../../SECRET.TXT", "/SCRIPTS/C.TXT", "\\SCRIPTS\\C.TXT",
                             "host:SECRET.TXT", "SCRIPTS\\..\\..\\SECRET.TXT"}) {
        VeldScript script("test", (std::string("INCLUDESCRIPT: \"") + name + "\" after: 1").c_str(), 0);
        EXPECT_STREQ(script.ErrorText, "Bad INCLUDESCRIPT file name at <unknown>\n") << name;
        EXPECT_EQ(script.NumFiles, 1) << name;
        EXPECT_EQ(script.NumEntries, 4) << name;
    }
    // A plain name inside the folder is fine, with either separator.
    VeldScript script("test", "INCLUDESCRIPT: SCRIPTS\\C.TXT", 0);
    EXPECT_STREQ(script.ErrorText, "");
    EXPECT_EQ(script.NumFiles, 2);
}

TEST_F(VeldScriptFiles, AMissingFileGivesAnEmptyScript)
{
    // Even with 1 as the last argument a missing file does not stop the process; it leaves a
    // script with no entries.
    VeldScript script("SCRIPTS/NONE.TXT", 1);
    EXPECT_EQ(script.NumEntries, 0);
    EXPECT_EQ(script.GetNextCommand(), nullptr);
}
