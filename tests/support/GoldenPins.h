// Pinned digests kept in a golden file of "NAME DIGEST" lines (# comments),
// and whether this run rewrites the goldens (`make golden` sets
// ZYL_GOLDEN_UPDATE=1) instead of comparing with them.
#pragma once

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

inline bool GoldenUpdating()
{
    const char* update = std::getenv("ZYL_GOLDEN_UPDATE");
    return update != nullptr && *update != '\0' && *update != '0';
}

inline std::map<std::string, std::string> ReadGoldenPins(const std::string& path)
{
    std::map<std::string, std::string> pins;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, digest;
        if (!line.empty() && line[0] != '#' && fields >> name >> digest) pins[name] = digest;
    }
    return pins;
}
