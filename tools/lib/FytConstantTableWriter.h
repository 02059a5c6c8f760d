// A movie's constant table: one entry per push or dictionary item, numbered
// in the order the runtime walks the streams, never merged (unrelocation
// writes the running count back, so a shared entry would not come back).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FytConstantEntry {
    uint32_t kind = 0;    // a script value kind
    uint32_t value = 0;   // the number, or unused for a text
    std::string text;     // the text of a string entry
};

class FytConstantTableWriter {
public:
    uint32_t Add(const FytConstantEntry& entry)
    {
        mEntries.push_back(entry);
        return static_cast<uint32_t>(mEntries.size() - 1);
    }
    const std::vector<FytConstantEntry>& Entries() const { return mEntries; }
    // The constant file: header, table, then the texts (equal texts share bytes).
    std::vector<uint8_t> Write(uint32_t mainCharacterOffset) const;

private:
    std::vector<FytConstantEntry> mEntries;
};
