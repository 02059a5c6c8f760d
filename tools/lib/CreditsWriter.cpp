// The demo disc's credits file: see CreditsWriter.h.
#include "lib/CreditsWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace CreditsWriter {

namespace {
constexpr size_t kMostCharacters = 59;
}  // namespace

bool CreditsFileText(const std::string& source, std::string& out, std::string& error)
{
    out.clear();
    std::istringstream lines(source);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t shown = line.size() - (!line.empty() && line[0] == '#' ? 1 : 0);
        if (shown > kMostCharacters) {
            error = "line " + std::to_string(number) + " has more than 59 characters";
            return false;
        }
        out += line + "\r\n";
    }
    out += "\r\n";
    return true;
}

bool BuildCreditsFiles(const std::string& srcDir, const std::string& discDir)
{
    const std::filesystem::path source = std::filesystem::path(srcDir) / "credits" / "na_english.txt";
    std::ifstream in(source, std::ios::binary);
    if (!in) return true;  // a disc without credits shows blank lines
    std::stringstream text;
    text << in.rdbuf();
    std::string bytes, error;
    if (!CreditsFileText(text.str(), bytes, error)) {
        std::fprintf(stderr, "mkdisc: %s: %s\n", source.string().c_str(), error.c_str());
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(discDir) / "Credits";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(folder / "na_english.txt", std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace CreditsWriter
