// mkdisc: builds the demo disc folder from the text sources in data/demo.
// Sources under data/demo/<format>/ go through the writer of their format;
// files under data/demo/disc/ are copied onto the disc as they are.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "host/os/OSReport.h"
#include "lib/DemoDisc.h"

namespace fs = std::filesystem;

namespace {
// The game library's debug reports (its memory manager's start-up among
// them) are not mkdisc's to print; its own messages go to standard error.
__attribute__((constructor(101))) void QuietReports() { OSHostSetReportMode(OS_HOST_REPORT_QUIET); }

// Folders the game expects on its disc.
const char* const kDiscFolders[] = {"GLOBAL", "TRACKS", "FRONTEND", "LANGUAGES", "MOVIES", "SOUND"};
// Written into every disc mkdisc makes, so that it only ever clears its own output.
const char* const kMarker = ".mkdisc";

bool Fail(const char* what, const fs::path& p, const std::error_code& ec)
{
    std::fprintf(stderr, "mkdisc: %s '%s': %s\n", what, p.c_str(), ec.message().c_str());
    return false;
}

bool Build(const fs::path& src, const fs::path& out)
{
    std::error_code ec;
    if (!fs::is_directory(src, ec)) return Fail("no source folder", src, ec);
    if (fs::exists(out, ec)) {
        if (!fs::is_empty(out, ec) && !fs::exists(out / kMarker, ec)) {
            std::fprintf(stderr, "mkdisc: '%s' is not a disc made by mkdisc; not clearing it\n", out.c_str());
            return false;
        }
        fs::remove_all(out, ec);
        if (ec) return Fail("cannot clear", out, ec);
    }
    for (const char* folder : kDiscFolders) {
        fs::create_directories(out / folder, ec);
        if (ec) return Fail("cannot create", out / folder, ec);
    }
    std::ofstream(out / kMarker) << "made by mkdisc\n";

    // Data made by the writers from their text sources.
    if (!BuildDemoDiscData(src.string(), out.string())) {
        std::fprintf(stderr, "mkdisc: cannot build the disc's data from '%s' into '%s'\n", src.c_str(), out.c_str());
        return false;
    }

    // Files that the game reads as they are.
    const fs::path verbatim = src / "disc";
    if (!fs::is_directory(verbatim, ec)) return true;
    for (auto it = fs::recursive_directory_iterator(verbatim, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(verbatim);
        if (it->is_directory()) {
            fs::create_directories(out / rel, ec);
        } else if (it->is_regular_file() && it->path().filename() != "README.md") {
            fs::copy_file(it->path(), out / rel, fs::copy_options::overwrite_existing, ec);
        }
        if (ec) return Fail("cannot copy", it->path(), ec);
    }
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    // --europe makes the disc of the European build, whose languages are
    // chosen by the console's French, German, Italian, Spanish and Dutch.
    const bool europe = argc == 4 && std::string(argv[1]) == "--europe";
    if (argc != 3 && !europe) {
        std::fprintf(stderr, "usage: mkdisc [--europe] SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    const char* src = argv[argc - 2];
    const char* out = argv[argc - 1];
    if (!Build(src, out)) return 1;
    if (europe && !MarkEuropeanDisc(out)) {
        std::fprintf(stderr, "mkdisc: cannot write '%s/buildID.EU'\n", out);
        return 1;
    }
    std::printf("mkdisc: built the %sdisc in %s\n", europe ? "European " : "", out);
    return 0;
}
