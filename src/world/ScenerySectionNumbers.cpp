// Scenery section numbering, naming and the split-screen mapping.
#include "world/ScenerySectionNumbers.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"

// Classifies and names section numbers by splitting them into letter and sub-number, and converts
// between one-player and split-screen numbers. The forward conversion is arithmetic on the letter;
// the reverse is a table lookup, filled once on first use by running the forward conversion over
// the whole number range. Both directions keep the sub-number, so an LOD section is still one
// after conversion.
int ScenerySectionLODOffset = 10;

namespace {

// Exclusive bound of the reverse table. The highest split-screen number is 5299, from T99 (2099),
// so the converted numbers fit below it.
constexpr int kMaxSectionNumber = 6400;

struct SectionRemapper {
    int From;
    int To;
};
// One entry, zero-filled: it maps 0 to 0.
SectionRemapper SectionRemapperTable[1] = {};

int* PlayerSectionMapTable = nullptr;

}  // namespace

bool IsScenerySectionDrivable(int section_number)
{
    const int letter = GetScenerySectionLetter(section_number);
    const int sub = GetScenerySectionSubNumber(section_number);
    return letter >= 1 && letter <= 20 && sub >= 1 && sub < ScenerySectionLODOffset;
}

bool IsLODScenerySectionNumber(int section_number)
{
    const int sub = GetScenerySectionSubNumber(section_number);
    return sub >= ScenerySectionLODOffset && sub < 2 * ScenerySectionLODOffset;
}

char* GetScenerySectionName(char* buffer, int section_number)
{
    if (section_number <= 0) {
        bStrCpy(buffer, "--");
        return buffer;
    }
    const int letter = GetScenerySectionLetter(section_number);
    const int sub = GetScenerySectionSubNumber(section_number);
    // Letters from 'a' on are the split-screen versions: named by the upper case letter.
    if (letter + 0x40 >= 'a') {
        bSPrintf(buffer, "MP-%c%d", bToUpper(letter + 0x40), sub);
    } else {
        bSPrintf(buffer, "%c%d", bToUpper(letter + 0x40), sub);
    }
    return buffer;
}

const char* GetScenerySectionName(int section_number)
{
    // Four results can be in use at once; the fifth call overwrites the first. The longest form,
    // such as MP-A99, takes seven bytes with its terminator.
    static char buffers[4][16];
    static int next = 0;
    char* buffer = buffers[next];
    next = (next + 1) % 4;
    return GetScenerySectionName(buffer, section_number);
}

int Get2PlayerSectionNumber(int section_number, const char* platform)
{
    // Only this platform's rules are built; other names keep the number.
    if (bStrCmp(platform, kScenerySectionPlatform) != 0) return section_number;
    const int letter = GetScenerySectionLetter(section_number);
    const int sub = GetScenerySectionSubNumber(section_number);
    // Y and X lie outside letters 1 to 20 and need their own rules: 2507 has letter 25 and becomes
    // 2307, which is W7.
    if (letter == 'Y' - 0x40) return sub + 2300;
    if (letter == 'X' - 0x40) return sub + 2100;
    if (letter >= 1 && letter <= 20) return (letter + 32) * 100 + sub;
    for (const SectionRemapper& remap : SectionRemapperTable) {
        if (remap.From == section_number) return remap.To;
    }
    return section_number;
}

int Get2PlayerSectionNumber(int section_number) { return Get2PlayerSectionNumber(section_number, kScenerySectionPlatform); }

int Get1PlayerSectionNumber(int section_number, const char* platform)
{
    if (PlayerSectionMapTable == nullptr) {
        PlayerSectionMapTable = static_cast<int*>(
            operator new[](kMaxSectionNumber * sizeof(int), kMemCategory_Render, "PlayerSectionMapTable", 0));
        bAssert(PlayerSectionMapTable != nullptr);
        std::memset(PlayerSectionMapTable, 0, kMaxSectionNumber * sizeof(int));
        for (int n = 0; n < kMaxSectionNumber; ++n) {
            const int m = Get2PlayerSectionNumber(n, platform);
            // Slot m holds the one-player number, so slot 3307 gets 107. Numbers that map to
            // themselves are left out, which keeps 0 free to mean an empty slot.
            if (m != n && m >= 0 && m < kMaxSectionNumber) PlayerSectionMapTable[m] = n;
        }
    }
    // Numbers outside the table have no split-screen form.
    if (section_number < 0 || section_number >= kMaxSectionNumber) return section_number;
    const int one_player = PlayerSectionMapTable[section_number];
    return one_player != 0 ? one_player : section_number;
}

int Get1PlayerSectionNumber(int section_number) { return Get1PlayerSectionNumber(section_number, kScenerySectionPlatform); }

int GetBoundarySectionNumber(int section_number, const char* platform)
{
    int n = Get1PlayerSectionNumber(section_number, platform);
    // With the offset at 10, 3317 first becomes 117, whose sub-number 17 is in the LOD range, and
    // then 107.
    if (IsLODScenerySectionNumber(n)) n -= ScenerySectionLODOffset;
    return n;
}
