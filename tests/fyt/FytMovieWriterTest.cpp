// Our movie writer and assembler: headers, padding, branches, the constant
// table's order, and the built-in filter movie's program data.
#include <gtest/gtest.h>

#include <cstring>

#include "fyt/FytMovieFixture.h"
#include "fyt/movie/FytActions.h"
#include "fyt/movie/FytFilterMovie.h"
#include "lib/FytAssembler.h"
#include "lib/FytConstantTableWriter.h"
#include "lib/FytFilterMovie.h"
#include "lib/FytImageBuilder.h"

namespace {

// Runs the movie writer and the assembler and reads their output back byte by byte, without
// relocating it. One group of tests compares the built-in filter movie with fresh writer output
// and checks its header, another walks assembled streams to check padding and branch distances,
// and the last follows offsets from the main character down to each stream's constant numbers.
// Stored pointer fields are offsets throughout, so each has to be added to its base before use.
FytMovieImages FytWriteOrFail(const FytSourceMovie& movie)
{
    FytMovieImages images;
    std::string error;
    EXPECT_TRUE(FytWriteMovie(movie, &images, &error)) << error;
    return images;
}

TEST(FytMovieWriter, FilterMovieHeaderAndTheVersionRead)
{
    const FytMovieImages images = FytWriteOrFail(FytFilterMovieSource());
    const uint8_t expected[16] = {0x46, 0x79, 0x74, 0x20, 0x44, 0x61, 0x74, 0x61,
                                  0x3A, 0x31, 0x3A, 0x37, 0x3A, 0x34, 0x1A, 0x00};
    // The length is asserted first because the comparison below reads 16 bytes.
    ASSERT_GE(images.image.size(), 16u);
    EXPECT_EQ(std::memcmp(images.image.data(), expected, 16), 0);

    struct Case {
        char byte10, byte11;
        long version;
    };
    // The digit in byte 11 counts only when byte 10 is a colon: ':' and '9' give 9, while 'x' and
    // '7' give 6, the result whenever the colon is missing. A digit of 0 is a version like the
    // others and does not fall back to 6.
    for (const Case& c : {Case{':', '7', 7}, Case{':', '9', 9}, Case{':', '0', 0}, Case{'x', '7', 6}, Case{0, '8', 6}}) {
        uint8_t header[16];
        std::memcpy(header, expected, 16);
        header[10] = static_cast<uint8_t>(c.byte10);
        header[11] = static_cast<uint8_t>(c.byte11);
        EXPECT_EQ(FytImageSwfVersion(header), c.version) << c.byte10 << c.byte11;
    }
}

TEST(FytMovieWriter, FilterMovieDataIsWhatTheWriterMakes)
{
    // When this fails, run tools/mkfiltermovie (see its header).
    const FytMovieImages images = FytWriteOrFail(FytFilterMovieSource());
    // Equal sizes must be certain before the comparisons, which read as many bytes from the fresh
    // images as the built-in arrays hold.
    ASSERT_EQ(images.image.size(), g_nFiltersFytFileSize);
    ASSERT_EQ(images.constFile.size(), g_nFiltersConstFileSize);
    EXPECT_EQ(std::memcmp(images.image.data(), g_arrFiltersFytFile, g_nFiltersFytFileSize), 0);
    EXPECT_EQ(std::memcmp(images.constFile.data(), g_arrFiltersConstFile, g_nFiltersConstFileSize), 0);
    // The arrays are bytes by type but hold 32-bit fields, so their alignment has to be asked for
    // and is not given by the element type.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(g_arrFiltersFytFile) % 4, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(g_arrFiltersConstFile) % 4, 0u);
}

TEST(FytAssembler, PaddedOperandsAlignToTheImageAndBranchesCountFromTheOperandEnd)
{
    const std::string code = R"(
top:
    PushByte 1
    Push 1
    PushWord 2
    GotoFrame 3
    PushFloat 1.0
    BranchIfFalse next
next:
    PushString "s"
    BranchAlways top
)";
    // Lead bytes of 0 to 3 make the stream start at 16, 17, 18 and 19, so each position within a
    // word is tried.
    for (unsigned lead = 0; lead < 4; ++lead) {
        FytImageBuilder image;
        image.Alloc(16);
        // An alignment of 1 keeps the builder from rounding, so that exactly the lead bytes are
        // added.
        image.Alloc(lead, 1);
        FytConstantTableWriter constants;
        uint32_t start = 0;
        std::string error;
        ASSERT_TRUE(FytAssemble(code, image, constants, &start, &error)) << error;
        const std::vector<uint8_t> bytes = image.Finish();
        EXPECT_EQ(start, 16 + lead);
        std::vector<int32_t> deltas;
        std::vector<uint32_t> branchEnds;
        // Steps over one instruction at a time: the opcode byte, the padding if its form has any,
        // then the operand record. A wrong size in any step would make the walk read operand bytes
        // as opcodes.
        for (uint32_t p = start; bytes[p] != FytActionEnd;) {
            const FytOperandForm form = gFytActionInfo[bytes[p]].form;
            ++p;
            if (FytOperandIsPadded(form)) {
                // Rounds up to a multiple of 4 counted from the start of the image, not of the
                // stream: 21 becomes 24, and 24 stays.
                p = (p + 3) & ~3u;
                EXPECT_EQ(p % 4, 0u);
            }
            if (form == FytOperand_Branch) {
                int32_t d;
                std::memcpy(&d, &bytes[p], 4);
                deltas.push_back(d);
                // The distance counts from the end of the 4-byte operand. With the operand at 60
                // the end is 64, and a distance of -48 leads back to 16.
                branchEnds.push_back(p + 4);
            }
            p += static_cast<uint32_t>(FytOperandRecordSize(form));
        }
        ASSERT_EQ(deltas.size(), 2u);
        EXPECT_EQ(deltas[0], 0) << "a branch to the next instruction";
        EXPECT_EQ(static_cast<int64_t>(branchEnds[1]) + deltas[1], start) << "a branch back to the first instruction";
    }
}

TEST(FytAssembler, RefusesFaultyTextNamingTheLine)
{
    struct Case {
        const char* code;
        const char* message;
    };
    for (const Case& c : {Case{"Jump", "line 1: unknown instruction 'Jump'"},
                          Case{"Push 1\nBranchAlways nowhere", "line 2: unknown label 'nowhere'"},
                          Case{"GotoFrame", "line 1: GotoFrame takes 1 operand(s)"},
                          Case{"PushByte 300", "line 1: '300' is not a number in range"},
                          Case{"x:\nx:", "line 2: label 'x' defined twice"},
                          Case{"Push \"open", "line 1: unterminated text"}}) {
        FytImageBuilder image;
        image.Alloc(16);
        FytConstantTableWriter constants;
        uint32_t start = 0;
        std::string error;
        EXPECT_FALSE(FytAssemble(c.code, image, constants, &start, &error)) << c.code;
        // The whole message is compared, so a change of wording in the assembler has to be made
        // here too.
        EXPECT_EQ(error, c.message);
    }
}

TEST(FytMovieWriter, ConstantsAreNumberedInWalkOrderAndNeverMerged)
{
    FytSourceMovie movie;
    // The same text "x" is used in three streams, to show whether equal constants are merged.
    movie.frames = FytOneFrame({FytDoAction("Push \"x\", 1"), FytDoAction("Push \"x\"")});
    movie.characters.resize(3);
    movie.characters[1].type = FytCharacterType_Button;
    movie.characters[1].conditions.push_back({8, "Push 2.5"});
    movie.characters[2].type = FytCharacterType_Sprite;
    movie.characters[2].frames = FytOneFrame({FytDoAction("DefineDictionary \"x\", \"y\"")});
    const FytMovieImages images = FytWriteOrFail(movie);

    FytMoviePair pair = FytMoviePair::From(images);
    const FytConstFile* cf = pair.Const();
    // The walk takes the root timeline first and then the characters by slot: "x" and 1, "x", 2.5
    // from the button, "x" and "y" from the sprite. That makes six entries, and merging equal ones
    // would leave four.
    ASSERT_EQ(cf->nConstants, 6);
    const auto* table = reinterpret_cast<const FytConstantTable*>(reinterpret_cast<const uint8_t*>(cf) +
                                                                  reinterpret_cast<uintptr_t>(cf->aConstants));
    const uint32_t kinds[6] = {FytVFT_StringValue, FytVFT_Integer, FytVFT_StringValue, FytVFT_Float,
                               FytVFT_StringValue, FytVFT_StringValue};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(table[k].eType, kinds[k]) << k;
    // Each use has its own table entry, but the entries may name the same text bytes in the
    // constant file.
    EXPECT_EQ(table[0].szString, table[2].szString) << "equal texts share bytes";
    EXPECT_EQ(table[0].szString, table[4].szString);

    // Each stream's items, in the order the runtime meets them.
    const uint8_t* image = pair.Image();
    auto items = [&](uint32_t stream) {
        // The operand follows the opcode at the next multiple of 4 and holds a count and the
        // offset of an array of constant numbers. This works only for a stream whose first
        // instruction has such a list.
        uint32_t pool = (stream + 1 + 3) & ~3u, n, array;
        std::memcpy(&n, image + pool, 4);
        std::memcpy(&array, image + pool + 4, 4);
        std::vector<uint32_t> out(n);
        std::memcpy(out.data(), image + array, n * 4);
        return out;
    };
    const auto* main = reinterpret_cast<const FytCharacterAnimation*>(image + reinterpret_cast<uintptr_t>(cf->pMainCharacter));
    const auto* table0 = reinterpret_cast<const uint32_t*>(image + reinterpret_cast<uintptr_t>(main->apCharacters));
    const auto* frame = reinterpret_cast<const FytFrame*>(image + reinterpret_cast<uintptr_t>(main->movie.aFrames));
    const auto* controls = reinterpret_cast<const uint32_t*>(image + reinterpret_cast<uintptr_t>(frame->apControls));
    // Leads from a control's offset to the offset of its action stream.
    auto stream = [&](uint32_t control) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(reinterpret_cast<const FytControlDoAction*>(image + control)->actions));
    };
    EXPECT_EQ(items(stream(controls[0])), (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(items(stream(controls[1])), (std::vector<uint32_t>{2}));
    const auto* button = reinterpret_cast<const FytCharacterButton*>(image + table0[1]);
    const auto* block = reinterpret_cast<const FytActionConditionBlock*>(image + reinterpret_cast<uintptr_t>(button->aActionConditions));
    // The button's condition comes after both root streams, which used numbers 0 to 2, so its 2.5
    // is number 3.
    EXPECT_EQ(items(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block->actions))), (std::vector<uint32_t>{3}));
    EXPECT_TRUE(pair.Check().ok) << pair.Check().message;
}

}  // namespace
