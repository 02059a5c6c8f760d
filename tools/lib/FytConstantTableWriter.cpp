/*
 * Lays a header and one kind-and-value pair per entry into a fresh FytImageBuilder, then lets
 * Finish append the texts and patch the fields that name them.
 */
#include "lib/FytConstantTableWriter.h"

#include "lib/FytImageBuilder.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/value/FytValue.h"

std::vector<uint8_t> FytConstantTableWriter::Write(uint32_t mainCharacterOffset) const
{
    FytImageBuilder file;
    const uint32_t header = file.Alloc(sizeof(FytConstFile));
    for (std::size_t i = 0; i < sizeof(kFytConstFileMagic); ++i)
        file.Put<char>(header + static_cast<uint32_t>(i), kFytConstFileMagic[i]);
    file.PutU32(header + offsetof(FytConstFile, pMainCharacter), mainCharacterOffset);
    file.PutU32(header + offsetof(FytConstFile, nConstants), static_cast<uint32_t>(mEntries.size()));
    const uint32_t table = file.Alloc(mEntries.size() * sizeof(FytConstantTable));
    // Alloc(0) still returns a position, so an empty table needs an explicit zero here; otherwise
    // the field would point just past the header.
    file.PutU32(header + offsetof(FytConstFile, aConstants), mEntries.empty() ? 0 : table);
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        const uint32_t at = table + static_cast<uint32_t>(i * sizeof(FytConstantTable));
        file.PutU32(at, mEntries[i].kind);
        // A string's value field is only registered here; its offset is unknown until Finish.
        if (mEntries[i].kind == FytVFT_StringValue)
            file.StringAt(at + 4, mEntries[i].text);
        else
            file.PutU32(at + 4, mEntries[i].value);
    }
    return file.Finish();
}
