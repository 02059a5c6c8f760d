// Fuzz target: language files read by the string and character-table
// loaders; what loads is searched, and every text of every table is unpacked
// and packed again.
#include "FuzzSupport.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/localization/LanguageSlots.h"
#include "frontend/localization/WideCharHistogram.h"

namespace {

unsigned int sSum = 0;

void Explore()
{
    for (const LanguageStringSlot& slot : gLanguageStringSlots) {
        for (int i = 0; i < slot.NumStringRecords; ++i) {
            unsigned short wide[64];
            PackedStringToWideString(wide, 64, slot.RecordTables[i].PackedString);
            if (pWideCharHistogram != nullptr) {
                char packed[64];
                WideStringToPackedString(packed, 64, wide);
                sSum += static_cast<unsigned char>(packed[0]);
            }
            sSum += wide[0] + (SearchForString(slot.RecordTables[i].Hash) != nullptr);
        }
    }
    sSum += GetLocalizedString(0x881F8EFAu)[0] + DoesStringExist(0);
}

void Load(bChunk* chunk)
{
    LoaderLanguage(chunk);
    LoaderLanguageHistogram(chunk);
}

void Unload(bChunk* chunk)
{
    UnloaderLanguage(chunk);
    UnloaderLanguageHistogram(chunk);
}

}  // namespace

// Input: a chunk stream; its string and character-table chunks go to the loaders.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    FuzzLoadTopChunks(block.Data(), size, Load, [] { Explore(); }, Unload);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
