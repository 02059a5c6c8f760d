// The chunk loaders of the language files: string tables and the character
// table of the packed texts. Counts and offsets are checked against their
// chunk; a bad chunk stops the game naming its language file.
#include <cstring>

#include "core/DataError.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/localization/LanguageSlots.h"
#include "frontend/localization/WideCharHistogram.h"

namespace {
// Turns the chunks of a loaded language file into the tables that texts are looked up in, working
// in place without a copy. Each loader and unloader returns 0 for a chunk with another ID; a
// loader then checks the chunk, converts it and publishes pointers in gLanguageStringSlots or
// pWideCharHistogram. Those pointers lead into the chunk's own memory, so it has to stay until the
// matching unloader clears them. String chunks are sorted by category into slot 0 for "Global", 2
// for "Online" and 1 for any other, and a later chunk of the same category replaces the earlier
// one.
int SlotOf(const LanguageStringChunkHeader* header)
{
    if (std::strncmp(header->StringCategory, "Global", sizeof(header->StringCategory)) == 0) return 0;
    if (std::strncmp(header->StringCategory, "Online", sizeof(header->StringCategory)) == 0) return 2;
    return 1;
}

[[noreturn]] void Refuse(bChunk* chunk, const char* what)
{
    bDataErrorInChunk(bDataFileBeingLoaded(), chunk->GetID(), "language strings: %s", what);
}

// Checks the whole chunk before anything is changed in place.
void CheckStringChunk(bChunk* chunk)
{
    const int size = chunk->GetSize();
    if (size < static_cast<int>(sizeof(LanguageStringChunkHeader))) Refuse(chunk, "the chunk is shorter than its header");
    const char* data = chunk->GetData();
    // LoaderLanguage reads the header and records in place as 4-byte values, which needs this
    // alignment.
    if (reinterpret_cast<unsigned long>(data) % 4 != 0) Refuse(chunk, "the chunk's data is not 4-byte aligned");
    LanguageStringChunkHeader header;
    std::memcpy(&header, data, sizeof(header));
    // The count is compared with the room left divided by the record size, because multiplying a
    // huge count could overflow and pass. Were a record 8 bytes, 80 bytes of room would allow 10.
    if (header.NumStringRecords < 0 || header.StringRecordTablePos < 0 || header.StringTablePos < 0 ||
        header.StringRecordTablePos % 4 != 0 || header.StringRecordTablePos > size ||
        header.NumStringRecords > (size - header.StringRecordTablePos) / static_cast<int>(sizeof(StringRecord)))
        Refuse(chunk, "the record table does not lie inside the chunk");
    // With no records there are no offsets to check, so the text table may then lie anywhere.
    if (header.NumStringRecords == 0) return;
    if (header.StringTablePos >= size) Refuse(chunk, "the string table does not lie inside the chunk");
    // Every text must end inside the chunk: offsets up to the last zero byte do.
    const char* strings = data + header.StringTablePos;
    // For the bytes "ab", 0, "cd" this ends at 2: offsets 0 to 2 pass and 3 is refused, since
    // nothing ends that text. With no zero byte it ends at -1 and every offset is refused.
    int lastZero = size - header.StringTablePos - 1;
    while (lastZero >= 0 && strings[lastZero] != 0) --lastZero;
    const char* records = data + header.StringRecordTablePos;
    for (int i = 0; i < header.NumStringRecords; ++i) {
        unsigned int offset;
        std::memcpy(&offset, records + i * sizeof(StringRecord) + 4, 4);
        // An offset of 0x80000000 or more turns negative in the cast and is refused by the first
        // test.
        if (static_cast<int>(offset) < 0 || static_cast<int>(offset) > lastZero)
            Refuse(chunk, "a record's text does not end inside the chunk");
    }
}
}  // namespace

int LoaderLanguage(bChunk* chunk)
{
    if (chunk->GetID() != kLanguageStringChunkId) return false;
    CheckStringChunk(chunk);
    char* data = chunk->GetData();
    auto* header = reinterpret_cast<LanguageStringChunkHeader*>(data);
    LanguageStringSlot& slot = gLanguageStringSlots[SlotOf(header)];
    slot.NumStringRecords = header->NumStringRecords;
    slot.RecordTables = reinterpret_cast<StringRecord*>(data + header->StringRecordTablePos);
    slot.PackedStringTables = data + header->StringTablePos;
    for (int i = 0; i < slot.NumStringRecords; ++i) {
        unsigned int offset;
        std::memcpy(&offset, &slot.RecordTables[i].PackedString, 4);
        // The field holds an offset in the file and a pointer from here on, so a chunk can be
        // converted only once.
        slot.RecordTables[i].PackedString = slot.PackedStringTables + offset;
    }
    return true;
}

int UnloaderLanguage(bChunk* chunk)
{
    if (chunk->GetID() != kLanguageStringChunkId) return false;
    // The loader refuses a chunk this short, so no slot can point into it and there is no category
    // to read.
    if (chunk->GetSize() < static_cast<int>(sizeof(LanguageStringChunkHeader))) return true;
    LanguageStringSlot& slot = gLanguageStringSlots[SlotOf(reinterpret_cast<LanguageStringChunkHeader*>(chunk->GetData()))];
    slot = {};
    return true;
}

int LoaderLanguageHistogram(bChunk* chunk)
{
    if (chunk->GetID() != kLanguageHistogramChunkId) return false;
    if (chunk->GetSize() < static_cast<int>(sizeof(WideCharHistogram)))
        bDataErrorInChunk(bDataFileBeingLoaded(), chunk->GetID(), "character table: the chunk holds %d bytes, not %d",
                          chunk->GetSize(), static_cast<int>(sizeof(WideCharHistogram)));
    if (reinterpret_cast<unsigned long>(chunk->GetData()) % 4 != 0)
        bDataErrorInChunk(bDataFileBeingLoaded(), chunk->GetID(), "character table: the data is not 4-byte aligned");
    auto* histogram = reinterpret_cast<WideCharHistogram*>(chunk->GetData());
    if (histogram->NumEntries < 0 || histogram->NumEntries > WideCharHistogram::kMaxEntries)
        bDataErrorInChunk(bDataFileBeingLoaded(), chunk->GetID(), "character table: %d entries, more than %d",
                          histogram->NumEntries, WideCharHistogram::kMaxEntries);
    histogram->PlatEndianSwap();
    // Published last, after the checks and the swap, because FytUnpackText starts to use the table
    // as soon as the pointer is not null.
    pWideCharHistogram = histogram;
    return true;
}

int UnloaderLanguageHistogram(bChunk* chunk)
{
    if (chunk->GetID() != kLanguageHistogramChunkId) return false;
    // Null sends FytUnpackText back to widening byte by byte, instead of reading a table whose
    // memory may go.
    pWideCharHistogram = nullptr;
    return true;
}
