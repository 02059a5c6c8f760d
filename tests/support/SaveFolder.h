// A save folder as the storage host leaves it: every file by name with its
// bytes, to check what a run wrote and that a later run left it alone.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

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

// The names among `files` of a save still being written: ".tmp." and the
// entry's name.
inline std::string TemporarySaveFiles(const std::map<std::string, std::string>& files)
{
    std::string names;
    for (const auto& [name, bytes] : files)
        if (name.rfind(".tmp.", 0) == 0) names += name + " ";
    return names;
}
