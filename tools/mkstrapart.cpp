// mkstrapart: packs the start-up warning screen's pictures and writes them as
// the program's source (src/platform/startup/StrapArtPacked.cpp). The program
// carries the pictures packed and only unpacks them at start-up; run this
// after changing the artwork (a test says when the two disagree):
//   build/run32 build/mkstrapart src/platform/startup/StrapArtPacked.cpp
#include <cstdio>
#include <vector>

#include "host/os/OSReport.h"
#include "platform/compress/LZCompress.h"
#include "platform/startup/StrapArt.h"

namespace {
__attribute__((constructor(101))) void QuietReports() { OSHostSetReportMode(OS_HOST_REPORT_QUIET); }
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkstrapart OUTPUT.cpp\n");
        return 2;
    }
    // Each container starts on a 16-byte boundary: its header is read in place.
    std::vector<unsigned char> bytes;
    std::vector<unsigned> starts;
    std::vector<unsigned char> file(STRAP_ART_FILE_SIZE), packed(LZMaxCompressedSize(STRAP_ART_FILE_SIZE));
    for (int page = 0; page < 2; ++page) {
        for (int language = 0; language < STRAP_ART_LANGUAGE_COUNT; ++language) {
            starts.push_back(static_cast<unsigned>(bytes.size()));
            StrapArtDraw(page, language, file.data());
            const int n = JLZCompress(file.data(), STRAP_ART_FILE_SIZE, packed.data());
            if (n <= 0) {
                std::fprintf(stderr, "mkstrapart: cannot pack page %d of language %d\n", page, language);
                return 1;
            }
            bytes.insert(bytes.end(), packed.begin(), packed.begin() + n);
            bytes.resize((bytes.size() + 15) & ~size_t(15));
        }
    }

    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "// The start-up warning screen's pictures as \"JDLZ\" containers, written by\n"
                 "// tools/mkstrapart.cpp from the artwork of StrapArt.cpp; do not edit.\n"
                 "#include \"platform/startup/StrapArt.h\"\n\n"
                 "// Writable: a reader swaps a container's header in place.\n"
                 "alignas(16) unsigned char gStrapArtPacked[%zu] = {\n",
                 bytes.size());
    // A line per container: it is data, not code to read.
    for (size_t c = 0; c < starts.size(); ++c) {
        const size_t end = c + 1 < starts.size() ? starts[c + 1] : bytes.size();
        std::fprintf(out, "   ");
        for (size_t i = starts[c]; i < end; ++i) std::fprintf(out, " 0x%02x,", bytes[i]);
        std::fprintf(out, "\n");
    }
    std::fprintf(out, "};\n\n// Where each container starts: page 0's languages, then page 1's.\n");
    std::fprintf(out, "const unsigned gStrapArtPackedAt[2 * STRAP_ART_LANGUAGE_COUNT] = {\n   ");
    for (unsigned start : starts) std::fprintf(out, " %u,", start);
    std::fprintf(out, "\n};\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
