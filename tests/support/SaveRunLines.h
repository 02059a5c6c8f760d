// What a run of the game program left about its saves: the frames --verbose
// names as changing the save folder, and a profile's career line as a
// profiles entry holds it.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "lib/SaveEntryFile.h"

// The frames of "zyl: frame F changes the save folder" in `errors`.
inline std::vector<long> SaveFolderChangeFrames(const std::string& errors)
{
    std::vector<long> frames;
    std::istringstream lines(errors);
    std::string line;
    long frame = 0;
    while (std::getline(lines, line))
        if (std::sscanf(line.c_str(), "zyl: frame %ld changes the save folder", &frame) == 1) frames.push_back(frame);
    return frames;
}

// The fields of profile `slot`'s career line in a profiles entry ("Career0":
// six tutorial flags, the career flags, cash, stars, the cup, the cup's grand
// prix, then each city's visit and its events' best ranks and objectives),
// empty without one.
inline std::vector<std::string> SaveCareerFields(const std::string& file, int slot)
{
    writer::SaveEntryFileParts parts;
    writer::SaveEntry entry;
    std::string error;
    if (!writer::ReadSaveEntryFile(std::vector<char>(file.begin(), file.end()), parts, error) ||
        !writer::ParseSaveBody(parts.headerPart, parts.bodyPart, entry, error))
        return {};
    const unsigned key = bStringHash(("Career" + std::to_string(slot)).c_str());
    std::vector<std::string> fields;
    for (const writer::SaveEntryLine& line : entry.lines) {
        if (line.key != key) continue;
        std::istringstream in(line.fields);
        std::string field;
        while (std::getline(in, field, '\t'))
            if (!field.empty()) fields.push_back(field);
    }
    return fields;
}
