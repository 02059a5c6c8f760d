// The text sources of one kind: the .json files of a folder of data/demo.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// The folder's .json files in name order; none when there is no folder.
inline std::vector<std::filesystem::path> JsonSourcesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return files;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A source file's whole text; false when it cannot be read.
inline bool ReadSourceText(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return static_cast<bool>(in);
}
