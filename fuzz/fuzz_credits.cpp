// Fuzz target: the credits reader over arbitrary text, then every display
// line of the table handed out once round and a little more.
#include "FuzzSupport.h"
#include "menus/common/FeCreditsScreen.h"

static void Run(const uint8_t* data, size_t size)
{
    FeCreditsScreen credits;
    credits.ReadCredits(reinterpret_cast<const char*>(data), static_cast<int>(size), "fuzz.txt");
    FeCreditsString line;
    bool title = false, multiline = false;
    for (int i = 0; i < 2 * FeCreditsScreen::kMaxEntries + 8; ++i) credits.GetNextEntry(line, title, multiline);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
