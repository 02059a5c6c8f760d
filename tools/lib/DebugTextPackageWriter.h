// The debug text's package, "ScreenPrintf.fng": the 32 text objects
// "SCREENPRINTF0" to "SCREENPRINTF31" that the game's debug lines are
// printed into. The game takes them at start-up and positions, colours and
// shows each line itself, so the package holds them empty and white.
// (Header only: a source file of its own would regroup the tool library's
// unity batches.)
#pragma once

#include <filesystem>
#include <string>

#include "frontend/feng/FEObject.h"
#include "lib/ChunkWriter.h"
#include "lib/FngWriter.h"

namespace DebugTextPackageWriter {

// Where the package lies on the disc, with the front end's other files.
inline constexpr const char* kDiscPath = "FRONTEND/ScreenPrintf.fng";
inline constexpr int kNumLines = 32;

inline fng::Package ScreenPrintfPackage()
{
    fng::Package package;
    package.name = "ScreenPrintf";
    FEObjData data;
    data.Col = FEColor(255, 255, 255, 255);
    data.Size = FEVector3(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < kNumLines; ++i) {
        fng::Object line;
        line.type = FE_String;
        line.name = "SCREENPRINTF" + std::to_string(i);
        line.data = fng::WordsOf(data);
        package.objects.push_back(line);
    }
    return package;
}

// Writes the package to kDiscPath under discDir; false when it cannot be written.
inline bool WriteScreenPrintfPackage(const std::string& discDir)
{
    const std::filesystem::path path = std::filesystem::path(discDir) / kDiscPath;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return !ec && ChunkWriter::WriteBytes(path.string().c_str(), fng::WritePackage(ScreenPrintfPackage()));
}

}  // namespace DebugTextPackageWriter
