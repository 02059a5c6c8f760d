// Patch files and sound-system images for the demo disc.
#include "SoundControlDiscWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ChunkWriter.h"
#include "PatchFileWriter.h"
#include "TrelImageWriter.h"

namespace fs = std::filesystem;

namespace sound_control_disc {

// Returns false so that a caller can report the reason and leave in one statement.
bool Refuse(const fs::path& source, const char* why)
{
    std::fprintf(stderr, "%s: %s\n", source.c_str(), why);
    return false;
}

// A file that cannot be opened gives an empty string, which the callers then refuse as not JSON.
std::string ReadText(const fs::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The match is exact, including case. BuildSystems asks this before it hands the name to
// TrelImageWriter.
bool IsProject(const std::string& name)
{
    for (uint32_t i = 0; i < Trel::gNumControlProjects; ++i)
        if (name == Trel::gControlProjects[i].name) return true;
    return false;
}

// One patch a source; the file is named after the patch, as the game asks for it.
bool BuildPatches(const fs::path& src, const fs::path& out)
{
    std::error_code ec;
    // A missing source folder means there are no patches to build, which counts as success.
    if (!fs::is_directory(src, ec)) return true;
    fs::create_directories(out, ec);
    if (ec) return Refuse(out, "cannot create the folder");
    for (const fs::directory_entry& entry : fs::directory_iterator(src, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string text = ReadText(entry.path());
        // Tested before FromJson sees the text, so malformed input ends in a message that names
        // the file.
        if (!nlohmann::json::accept(text)) return Refuse(entry.path(), "not JSON");
        const PatchFileWriter patch = PatchFileWriter::FromJson(text);
        if (patch.name.empty() || patch.name.size() > 31) return Refuse(entry.path(), "patch name empty or over 31 characters");
        // Door.json has to hold the patch "Door", which becomes Door.ptc. Two sources in the
        // folder therefore cannot write the same patch file.
        if (patch.name != entry.path().stem().string()) return Refuse(entry.path(), "the file is not named after its patch");
        if (!ChunkWriter::WriteBytes((out / (patch.name + ".ptc")).c_str(), patch.Write()))
            return Refuse(out / (patch.name + ".ptc"), "cannot write");
    }
    // create_directories left `ec` clear, so an error here comes from opening the source folder
    // for the loop. The loop body does not run in that case, and the result is false.
    return !ec;
}

// Each image is written as soon as its entry passes, so images from earlier entries stay on the
// disc when a later one is refused.
bool BuildSystems(const fs::path& source, const fs::path& out)
{
    std::error_code ec;
    if (!fs::exists(source, ec)) return true;
    const std::string text = ReadText(source);
    if (!nlohmann::json::accept(text)) return Refuse(source, "not JSON");
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.contains("systems") || !j["systems"].is_array()) return Refuse(source, "no list of systems");
    fs::create_directories(out, ec);
    if (ec) return Refuse(out, "cannot create the folder");
    for (const nlohmann::json& s : j["systems"]) {
        if (!s.is_object() || !s.contains("project") || !s["project"].is_string() || !s.contains("file") ||
            !s["file"].is_string())
            return Refuse(source, "a system without its project and file names");
        const std::string project = s["project"].get<std::string>();
        const std::string file = s["file"].get<std::string>();
        if (!IsProject(project)) return Refuse(source, ("no sound project " + project).c_str());
        // The name is joined to the output folder, so "a/b" is refused to keep the image directly
        // inside it.
        if (file.empty() || fs::path(file).has_parent_path()) return Refuse(source, "a file name with a folder");
        if (!ChunkWriter::WriteBytes((out / file).c_str(), TrelImageWriter::FromProject(project.c_str()).Write()))
            return Refuse(out / file, "cannot write");
    }
    return true;
}

}  // namespace sound_control_disc

bool SoundControlDiscWriter::Build(const std::string& srcDir, const std::string& discDir)
{
    using namespace sound_control_disc;
    const fs::path sound = fs::path(srcDir) / "sound";
    const fs::path disc = fs::path(discDir) / "SOUND";
    // The systems are built only if the patches succeeded. Both steps accept a missing source, so
    // a project with neither still builds.
    return BuildPatches(sound / "patches", disc / "VoiceBuilder") &&
           BuildSystems(sound / "evt_sys" / "SYSTEMS.json", disc / "evt_sys");
}
