// Sound-module banks for the demo disc.
#include "ModuleBankDiscWriter.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ChunkWriter.h"
#include "QumsBankWriter.h"
#include "audio/qums/QumsBankCheck.h"
#include "sound/gen/ControlInterfaceTable.h"

namespace fs = std::filesystem;

namespace {

// Returns false so that a caller can report and fail in one statement.
bool RefuseBank(const fs::path& source, const std::string& why)
{
    std::fprintf(stderr, "%s: %s\n", source.c_str(), why.c_str());
    return false;
}

// The class's row of the table; null when it holds no such class.
const Trel::ControlInterfaceRow* FindClass(const std::string& name)
{
    // Rows of other kinds are passed over even if their name matches. The result points into the
    // table itself.
    for (uint32_t i = 0; i < Trel::gNumControlInterfaces; ++i) {
        const Trel::ControlInterfaceRow& row = Trel::gControlInterfaces[i];
        if (row.kind == Trel::CONTROLINTERFACE_CLASS && name == row.id->pString) return &row;
    }
    return nullptr;
}

// The class-data binding copies that many words from the game's parameter
// block: more than the class has would read past it.
bool ClassDataFits(const QumsBankSource::Module& m, const Trel::ControlInterfaceRow& row)
{
    // The offset of numOutputs serves as an index into the component's state.
    constexpr size_t kNumOutputs = offsetof(Snd9::QumsDef::ClassDataState, numOutputs);
    for (const QumsBankSource::Component& c : m.components) {
        if (c.type != Snd9::QumsDef::COMPONENT_CLASSDATA) continue;
        // A state too short to hold the count is refused as well. For a class of 4 words, 4
        // outputs pass and 5 do not.
        if (c.state.size() <= kNumOutputs || c.state[kNumOutputs] > row.memberDataWords) return false;
    }
    return true;
}

// Checks everything before touching the disc, so a refused bank leaves no file or folder behind.
bool WriteModuleBankFile(const fs::path& source, const fs::path& out)
{
    std::ifstream file(source);
    std::stringstream text;
    text << file.rdbuf();
    // Tested ahead of the conversion; a source that cannot be read gives empty text and is refused
    // here too.
    if (!nlohmann::json::accept(text.str())) return RefuseBank(source, "not JSON");
    QumsBankSource bank = QumsBankSourceFromJson(text.str());
    for (QumsBankSource::Module& m : bank.modules) {
        const Trel::ControlInterfaceRow* row = FindClass(m.className);
        // One non-zero CRC is enough to count as given, and then both are kept as the source has
        // them. Such a module may name a class the table lacks, in which case its parameter count
        // is not checked.
        const bool crcsGiven = m.systemCrc != 0 || m.interfaceCrc != 0;
        if (!row && !crcsGiven) return RefuseBank(source, "no sound class " + m.className);
        if (row && !crcsGiven) {
            m.systemCrc = row->systemCrc;
            m.interfaceCrc = row->id->interfaceCrc;
        }
        if (row && !ClassDataFits(m, *row))
            return RefuseBank(source, "module " + m.className + " takes more parameters than its class has");
        int destroys = 0;
        // Each comparison adds 0 or 1, so both a missing and a second destroy component are
        // refused.
        for (const QumsBankSource::Component& c : m.components) destroys += c.type == Snd9::QumsDef::COMPONENT_DESTROY;
        if (destroys != 1) return RefuseBank(source, "module " + m.className + " without its one destroy component");
    }
    const std::vector<uint8_t> bytes = WriteQumsBank(bank);
    const char* why = nullptr;
    // The finished bytes go through the bank check before they are written, and its reason becomes
    // the message.
    if (!Snd9::QumsCheckBank(bytes.data(), uint32_t(bytes.size()), &why)) return RefuseBank(source, why);
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    if (ec || !ChunkWriter::WriteBytes(out.c_str(), bytes)) return RefuseBank(out, "cannot write");
    return true;
}

}  // namespace

// Each folder keeps its name: modules/FE/NAME.json becomes SOUND/FE/NAME.abk. A missing folder is
// skipped, while a refused bank stops the build.
bool ModuleBankDiscWriter::Build(const std::string& srcDir, const std::string& discDir)
{
    const fs::path modules = fs::path(srcDir) / "sound" / "modules";
    for (const char* folder : {"FE", "Global", "IG_Global"}) {
        const fs::path src = modules / folder;
        std::error_code ec;
        if (!fs::is_directory(src, ec)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(src, ec)) {
            if (entry.path().extension() != ".json") continue;
            const fs::path out = fs::path(discDir) / "SOUND" / folder / (entry.path().stem().string() + ".abk");
            if (!WriteModuleBankFile(entry.path(), out)) return false;
        }
        // Set when an existing folder could not be opened, in which case the loop above had no
        // entries.
        if (ec) return RefuseBank(src, "cannot read the folder");
    }
    return true;
}
