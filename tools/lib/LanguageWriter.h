// Language files: the packed texts of one category sorted by label hash
// (chunk 0x00039000) and, in a language's global file, the character table
// of its packed texts (chunk 0x00039001), built from the characters its
// texts use, the most used first so that they get one-byte codes.
#pragma once

#include <string>
#include <vector>

#include "frontend/localization/Localization.h"
#include "frontend/localization/WideCharHistogram.h"

namespace LanguageWriter {

struct Label {
    unsigned int hash;
    std::u16string text;
};

// A table for the characters of `texts`: Latin-1 keeps its own byte where no
// other character needs it; the rest get one-byte codes or pages of lead bytes.
WideCharHistogram BuildHistogram(const std::vector<std::u16string>& texts);
// The payload of a string chunk: header, records sorted by hash, packed texts.
std::vector<unsigned char> StringChunkPayload(const char* category, std::vector<Label> labels,
                                              const WideCharHistogram& histogram);
// A whole file: the histogram chunk when `histogram` is given, then the strings.
std::vector<unsigned char> LanguageFile(const char* category, const std::vector<Label>& labels,
                                        const WideCharHistogram& packing, bool withHistogram);

// A label's hash as the game looks texts up: the hash of its name, or the
// value itself when written as "0x...".
unsigned int LabelHash(const std::string& label);

// UTF-8 to 16-bit text (characters beyond 16 bits become '?').
std::u16string Widen(const std::string& utf8);

// Writes LANGUAGES/<NAME>_GLOBAL.BIN (and _FRONTEND, _INGAME where the
// sources have texts) for every language from srcDir/languages/*.json.
bool BuildLanguageFiles(const std::string& srcDir, const std::string& discDir);

}  // namespace LanguageWriter
