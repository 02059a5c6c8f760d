// A save folder as the storage host leaves it: every file by name with its
// bytes, to check what a run wrote and that a later run left it alone; the
// frames a run names as changing it; a profile's career line as saved.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "lib/SaveEntryFile.h"

// The files of `folder` (not its sub-folders), by name.
inline std::map<std::string, std::string> ReadSaveFolder(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// A file written in progress, which replaces its entry only at its close.
inline bool IsSaveFileInProgress(const std::string& name)
{
    return name.rfind(".tmp.", 0) == 0 || (name.size() > 4 && name.compare(name.size() - 4, 4, ".new") == 0);
}

// The names among `files` of a save still being written.
inline std::string TemporarySaveFiles(const std::map<std::string, std::string>& files)
{
    std::string names;
    for (const auto& [name, bytes] : files)
        if (IsSaveFileInProgress(name)) names += name + " ";
    return names;
}

// The game's entries of a folder (side records and files in progress left out).
inline std::map<std::string, std::string> SaveEntries(const std::map<std::string, std::string>& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& [name, bytes] : folder)
        if (name[0] != '.') entries[name] = bytes;
    return entries;
}

// The game's entries: the profiles, the global and six user records, the
// global and six user car-stable pictures, and the save banner.
inline const std::set<std::string> kSaveEntryNames = {
    "GBP_ZYLP",  "GPR_ZYLP",  "UPR_ZYLP0", "UPR_ZYLP1", "UPR_ZYLP2", "UPR_ZYLP3", "UPR_ZYLP4", "UPR_ZYLP5",
    "GPA_ZYLP",  "UPA_ZYLP0", "UPA_ZYLP1", "UPA_ZYLP2", "UPA_ZYLP3", "UPA_ZYLP4", "UPA_ZYLP5", "banner.bin"};

// The frames zyl --verbose names (its standard error) as doing `what` to the
// save folder ("changes", "reads"), in order.
inline std::vector<long> SaveFolderFrames(const std::string& errors, const std::string& what)
{
    const std::string ending = " " + what + " the save folder";
    std::vector<long> frames;
    std::istringstream lines(errors);
    std::string line;
    long frame = 0;
    // sscanf matches the number alone: the rest of the line is checked apart.
    while (std::getline(lines, line))
        if (std::sscanf(line.c_str(), "zyl: frame %ld ", &frame) == 1 && line.size() > ending.size() &&
            line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
            frames.push_back(frame);
    return frames;
}

// The frames that change the save folder.
inline std::vector<long> SaveFolderChangeFrames(const std::string& errors) { return SaveFolderFrames(errors, "changes"); }

// The tab-separated fields of the line `name` of a profiles entry (for
// instance "UserProfile0", whose first field is the profile's name), empty
// without one.
inline std::vector<std::string> SaveLineFields(const std::string& file, const std::string& name)
{
    writer::SaveEntryFileParts parts;
    writer::SaveEntry entry;
    std::string error;
    if (!writer::ReadSaveEntryFile(std::vector<char>(file.begin(), file.end()), parts, error) ||
        !writer::ParseSaveBody(parts.headerPart, parts.bodyPart, entry, error))
        return {};
    const unsigned key = bStringHash(name.c_str());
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

// The fields of profile `slot`'s career line in a profiles entry ("Career0":
// six tutorial flags, the career flags, cash, stars, the cup, the cup's grand
// prix, then each city's visit and its events' best ranks and objectives),
// empty without one.
inline std::vector<std::string> SaveCareerFields(const std::string& file, int slot)
{
    return SaveLineFields(file, "Career" + std::to_string(slot));
}
