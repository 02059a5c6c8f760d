// Sound-system description images for the registry.
#include "TrelImageWriter.h"

#include <cstring>

#include "AppendBytes.h"
#include "audio/trel/TrelDef.h"

using Trel::TrelDef::FunctionDesc;
using Trel::TrelDef::GlobalVariableDesc;
using Trel::TrelDef::SystemDesc;

// Builds a sound-system description image from the registry's tables. FromProject() collects the
// system checksum and the interfaces whose project name matches exactly, and Write() lays them out
// as a header, the description tables and a block of names. A project that appears in neither
// table yields no entries, and Write() then produces little more than the header.
TrelImageWriter TrelImageWriter::FromProject(const char* project)
{
    TrelImageWriter w;
    for (uint32_t i = 0; i < Trel::gNumControlProjects; ++i)
        if (std::strcmp(Trel::gControlProjects[i].name, project) == 0) w.systemCrc = Trel::gControlProjects[i].systemCrc;
    for (uint32_t i = 0; i < Trel::gNumControlInterfaces; ++i) {
        const Trel::ControlInterfaceRow& row = Trel::gControlInterfaces[i];
        if (std::strcmp(row.project, project) != 0) continue;
        Entry e;
        e.kind = row.kind;
        e.name = row.id->pString;
        e.crc = row.id->interfaceCrc;
        w.entries.push_back(e);
    }
    return w;
}

std::vector<unsigned char> TrelImageWriter::Write() const
{
    uint32_t counts[3] = {};
    // The kind is used directly as an index, so the three kinds must have the values 0 to 2.
    for (const Entry& e : entries) ++counts[e.kind];
    std::vector<unsigned char> out;
    SystemDesc header;
    std::memset(static_cast<void*>(&header), 0, sizeof header);
    std::memcpy(header.id, "TREL", 4);
    header.ver = 1;
    header.verTrelxMajor = 3;
    header.numFunctions = static_cast<uint16_t>(counts[Trel::CONTROLINTERFACE_FUNCTION]);
    header.numClasses = static_cast<uint16_t>(counts[Trel::CONTROLINTERFACE_CLASS]);
    header.numGlobalVariables = static_cast<uint16_t>(counts[Trel::CONTROLINTERFACE_GLOBAL]);
    header.crc = systemCrc;
    writer::Append(out, header);
    // The counts alone fix where the tables end, so name offsets are known before a single table
    // entry is written.
    uint32_t nameAt = Trel::TrelDef::TablesEnd(header.numFunctions, header.numClasses, header.numGlobalVariables);
    std::vector<unsigned char> names;
    const Trel::ControlInterfaceKind order[3] = {Trel::CONTROLINTERFACE_FUNCTION, Trel::CONTROLINTERFACE_CLASS,
                                                 Trel::CONTROLINTERFACE_GLOBAL};
    // Tables are grouped by kind whatever the order of entries, which keeps its order within a
    // kind. Classes share the function layout.
    for (Trel::ControlInterfaceKind kind : order) {
        for (const Entry& e : entries) {
            if (e.kind != kind) continue;
            // The pointer field carries an offset from the image's start, not an address. If the
            // tables end at 100 and the first name is "abc", the offsets are 100 and then 104,
            // counting the terminator.
            const char* offset = reinterpret_cast<const char*>(static_cast<uintptr_t>(nameAt + names.size()));
            if (kind == Trel::CONTROLINTERFACE_GLOBAL) {
                GlobalVariableDesc d;
                std::memset(static_cast<void*>(&d), 0, sizeof d);
                d.curVal.intVal = e.initialValue;
                d.pStringId = offset;
                d.u.crc = e.crc;
                writer::Append(out, d);
            } else {
                FunctionDesc d;
                std::memset(static_cast<void*>(&d), 0, sizeof d);
                d.pStringId = offset;
                d.u.crc = e.crc;
                writer::Append(out, d);
            }
            names.insert(names.end(), e.name.begin(), e.name.end());
            names.push_back(0);
        }
    }
    // Names go in after all tables, matching nameAt; the zero bytes that follow bring the image to
    // a multiple of four.
    out.insert(out.end(), names.begin(), names.end());
    while (out.size() % 4) out.push_back(0);
    return out;
}
