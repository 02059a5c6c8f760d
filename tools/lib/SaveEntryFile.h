// Save entries as the storage holds them, read and written with the game's
// own record definitions: the driver's 8-byte header (user data size + 8,
// user data size), the library's FileHeader (file size, header size, body
// size), the game's header part (MemcardProfileHeader and content name) and
// body part (signature, binary records, text lines), padded to whole 16 KiB
// blocks. Tests make valid, stale, foreign-key, damaged and truncated
// entries with it.
#pragma once

#include <string>
#include <vector>

#include "database/memcard/MemcardEntryFormat.h"

namespace writer {

struct SaveEntryRecord {
    unsigned int key = 0;       // the savable's name hash
    std::vector<char> data;     // what follows the 16-byte frame
};

struct SaveEntryLine {
    unsigned int key = 0;
    std::string fields;         // "\t1\t2" as the savable wrote them
};

struct SaveEntry {
    MemcardProfileHeader header;
    std::string contentName = "GData";
    std::vector<SaveEntryRecord> records;
    std::vector<SaveEntryLine> lines;
    unsigned int bodySize = 0;  // the type's body size; the text is padded with zeros to it
};

// The body part, signed with the signature key in force; empty when the
// records and lines do not fit in bodySize.
std::vector<char> BuildSaveBody(const SaveEntry& entry);
// The 84-byte header part; mBinaryDataSize is computed from the records.
std::vector<char> BuildSaveHeader(const SaveEntry& entry);
// A file the library wrote with its game parts replaced by the entry's (of
// the same sizes); empty when they differ or the file is not whole.
std::vector<char> ReplaceSaveEntryParts(const std::vector<char>& file, const SaveEntry& entry);

// The parts of an entry file; false with `error` set when it is not whole.
struct SaveEntryFileParts {
    unsigned int driverFileSize = 0, driverUserSize = 0;
    unsigned int fileSize = 0, headerSize = 0, bodySize = 0;
    std::vector<char> headerPart, bodyPart;
};
bool ReadSaveEntryFile(const std::vector<char>& file, SaveEntryFileParts& parts, std::string& error);
// The records and lines of a body part (its header part gives the binary size).
bool ParseSaveBody(const std::vector<char>& headerPart, const std::vector<char>& bodyPart, SaveEntry& entry,
                   std::string& error);

}  // namespace writer
