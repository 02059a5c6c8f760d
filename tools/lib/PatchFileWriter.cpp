// Patch files for the controller system.
#include "PatchFileWriter.h"

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "AppendBytes.h"
#include "audio/controller/QvAudioCoreVoiceBinary.h"
#include "audio/controller/Snapshot.h"

using namespace qv::audio::controller;
using nlohmann::json;

namespace {

// N comes from the destination array. The zero fill and the limit of N - 1 bytes keep the name
// terminated: a 40-character name in a 32-byte field is cut to 31.
template <size_t N>
void CopyName(char (&out)[N], const std::string& in)
{
    std::memset(out, 0, N);
    std::memcpy(out, in.data(), std::min(in.size(), N - 1));
}

// The record is cleared first, so bytes not set below, padding included, are zero and the same
// input gives the same file.
QvAudioCoreVoiceParameterMapBinary MapRecord(const PatchFileWriter::MapEntry& e)
{
    QvAudioCoreVoiceParameterMapBinary m;
    std::memset(&m, 0, sizeof m);
    CopyName(m.name, e.name);
    m.type = e.type;
    m.plugInIndex = e.plugIn;
    m.attribute = e.attribute;
    return m;
}

// Lays out a voice as its header, plug-ins, connectors, the priority map if there is one, then the
// four map lists. The header's counts are taken from the same vectors that the loops below write,
// so the two agree as long as each list fits its count: 255 for the 8-bit ones, 65535 for the
// 16-bit ones.
std::vector<unsigned char> VoiceDefinition(const PatchFileWriter::Voice& v)
{
    std::vector<unsigned char> out;
    QvAudioCoreVoiceHeaderBinary h;
    std::memset(&h, 0, sizeof h);
    h.processingStage = v.processingStage;
    h.numPlugIns = uint8_t(v.plugIns.size());
    h.numSubMixConnectors = uint8_t(v.connectors.size());
    h.numInputParameters = uint16_t(v.inputs.size());
    h.numOutputParameters = uint16_t(v.outputs.size());
    h.numConstructorParameters = uint16_t(v.constructors.size());
    h.priorityUpdate = v.priorityUpdate;
    h.numChannelParameters = uint8_t(v.channels.size());
    CopyName(h.muteName, v.mute);
    CopyName(h.muteInputName, v.muteInput);
    CopyName(h.muteOutputName, v.muteOutput);
    CopyName(h.name, v.name);
    writer::Append(out, h);
    for (const PatchFileWriter::PlugIn& p : v.plugIns) {
        QvAudioCoreVoicePlugInBinary b;
        std::memset(&b, 0, sizeof b);
        // A guid shorter than four characters leaves zeros after it; a longer one is cut.
        std::memcpy(b.charGuid, p.guid.data(), std::min<size_t>(p.guid.size(), 4));
        b.numOutputChannels = p.outputChannels;
        b.numConstructorParameters = p.constructorParameters;
        writer::Append(out, b);
    }
    for (const PatchFileWriter::Connector& c : v.connectors) {
        QvAudioCoreVoiceSubMixConnectorBinary b;
        std::memset(&b, 0, sizeof b);
        CopyName(b.name, c.name);
        b.locality = c.locality;
        b.plugInIndex = c.plugIn;
        b.sourceChannel = c.sourceChannel;
        b.targetChannel = c.targetChannel;
        b.numChannels = c.numChannels;
        writer::Append(out, b);
    }
    // The header's priorityUpdate tells whether this record is present, so the condition has to
    // follow that field.
    if (v.priorityUpdate >= 1) writer::Append(out, MapRecord(v.priority));
    // The map records carry nothing that says which list they belong to. Only this order and the
    // header's counts keep them apart, so a change of order here would give the entries other
    // meanings.
    for (const auto* list : {&v.channels, &v.inputs, &v.outputs, &v.constructors})
        for (const PatchFileWriter::MapEntry& e : *list) writer::Append(out, MapRecord(e));
    return out;
}

// Writes the header, then every snapshot record, then the entries of all snapshots in one run. A
// snapshot finds its own by a first index and a count: two snapshots with 3 and 2 entries get the
// indices 0 and 3, and the header's maximum is 3.
std::vector<unsigned char> SnapshotDefinition(const PatchFileWriter::Snapshots& s)
{
    std::vector<unsigned char> out;
    SnapshotHeaderBinary h;
    std::memset(&h, 0, sizeof h);
    h.numSnapshots = uint16_t(s.snapshots.size());
    for (const PatchFileWriter::Snapshot& one : s.snapshots)
        h.maxParametersInASnapshot = std::max<uint16_t>(h.maxParametersInASnapshot, uint16_t(one.entries.size()));
    CopyName(h.selectorName, s.selector);
    writer::Append(out, h);
    uint16_t index = 0;
    for (const PatchFileWriter::Snapshot& one : s.snapshots) {
        SnapshotBinary b;
        std::memset(&b, 0, sizeof b);
        CopyName(b.name, one.name);
        b.numParameters = uint16_t(one.entries.size());
        b.parameterMapIndex = index;
        CopyName(b.fadeTimeName, one.fadeTime);
        writer::Append(out, b);
        // The index counts entries, not bytes, and is kept to 16 bits, so all snapshots together
        // can address 65535 entries at most.
        index = uint16_t(index + one.entries.size());
    }
    // This has to visit the snapshots in the same order as the loop above, or parameterMapIndex
    // would point at another snapshot's entries.
    for (const PatchFileWriter::Snapshot& one : s.snapshots)
        for (const PatchFileWriter::SnapshotEntry& e : one.entries) {
            SnapshotParameterMapBinary m;
            std::memset(&m, 0, sizeof m);
            CopyName(m.inputName, e.input);
            CopyName(m.outputName, e.output);
            m.type = e.type;
            m.fadeInType = e.fadeInType;
            writer::Append(out, m);
        }
    return out;
}

// The place of a name in the table is the type's value, so the table's order has to match the
// controller's type numbers. An unknown name gives TYPE_MAX, while a JSON value that is not a
// string throws.
uint8_t TypeOf(const json& j)
{
    static const char* const kNames[] = {"float", "double", "int", "string32", "pointer"};
    const std::string t = j.get<std::string>();
    for (uint8_t i = 0; i < 5; ++i)
        if (t == kNames[i]) return i;
    return TYPE_MAX;
}

// Missing keys take the defaults given here, with "float" as the type. plugIn and attribute are
// read as int and then narrowed to 8 bits, so they belong in 0 to 255.
PatchFileWriter::MapEntry MapFromJson(const json& j)
{
    PatchFileWriter::MapEntry e;
    e.name = j.value("name", "");
    e.type = TypeOf(j.value("type", json("float")));
    e.plugIn = j.value("plugIn", 0);
    e.attribute = j.value("attribute", 0);
    return e;
}

// A missing key gives an empty list, which the voice's header then counts as 0.
std::vector<PatchFileWriter::MapEntry> MapsFromJson(const json& j, const char* key)
{
    std::vector<PatchFileWriter::MapEntry> out;
    if (j.contains(key))
        for (const json& e : j[key]) out.push_back(MapFromJson(e));
    return out;
}

}  // namespace

// Reads a description into the structures that Write lays out. Missing keys take defaults, but
// malformed text or a value of the wrong JSON type throws, so no half-read patch is returned. A
// parameter's typeSize and storageOffset are not read and stay at -1, which leaves its size and
// place to Write.
PatchFileWriter PatchFileWriter::FromJson(const std::string& text)
{
    const json j = json::parse(text);
    PatchFileWriter w;
    w.name = j.value("name", "");
    for (const json& p : j.value("parameters", json::array())) {
        Parameter q;
        q.name = p.value("name", "");
        q.type = TypeOf(p.value("type", json("float")));
        // A JSON string goes to text and a number to value. Write picks between them by the
        // parameter's type, so the type has to match the kind of value given.
        if (p.contains("value") && p["value"].is_string()) q.text = p["value"].get<std::string>();
        else q.value = p.value("value", 0.0);
        w.parameters.push_back(q);
    }
    for (const json& c : j.value("controllers", json::array())) {
        ControllerEntry e;
        e.kind = c.value("kind", "");
        // The kind decides which keys are read here, and Write tests the same two names again to
        // choose the layout.
        if (e.kind == "ACV0") {
            Voice& v = e.voice;
            v.name = c.value("name", "");
            v.processingStage = c.value("processingStage", 0);
            v.priorityUpdate = c.value("priorityUpdate", 0);
            v.mute = c.value("mute", "");
            v.muteInput = c.value("muteInput", "");
            v.muteOutput = c.value("muteOutput", "");
            for (const json& p : c.value("plugIns", json::array()))
                v.plugIns.push_back({p.value("guid", ""), uint8_t(p.value("outputChannels", 255)),
                                     uint8_t(p.value("constructorParameters", 0))});
            for (const json& k : c.value("connectors", json::array()))
                v.connectors.push_back({k.value("name", ""), uint8_t(k.value("locality", 0)), uint8_t(k.value("plugIn", 0)),
                                        uint8_t(k.value("sourceChannel", 0)), uint8_t(k.value("targetChannel", 0)),
                                        uint8_t(k.value("numChannels", 0))});
            if (c.contains("priority")) v.priority = MapFromJson(c["priority"]);
            v.channels = MapsFromJson(c, "channels");
            v.inputs = MapsFromJson(c, "inputs");
            v.outputs = MapsFromJson(c, "outputs");
            v.constructors = MapsFromJson(c, "constructors");
        } else if (e.kind == "Sna0") {
            e.snapshots.selector = c.value("selector", "");
            for (const json& s : c.value("snapshots", json::array())) {
                Snapshot one;
                one.name = s.value("name", "");
                one.fadeTime = s.value("fadeTime", "");
                for (const json& m : s.value("parameters", json::array()))
                    one.entries.push_back({m.value("input", ""), m.value("output", ""), TypeOf(m.value("type", json("float"))),
                                           uint8_t(m.value("fadeIn", 0))});
                e.snapshots.snapshots.push_back(one);
            }
        }
        w.controllers.push_back(e);
    }
    return w;
}

// Builds the parameter table and the value block before anything goes to the output, because the
// header in front of them holds their count and sizes.
std::vector<unsigned char> PatchFileWriter::Write() const
{
    // Values: each at its given offset or the next free 4-byte place.
    std::vector<InterfaceParameterBinary> table;
    std::vector<unsigned char> block;
    uint32_t next = 0;
    for (const Parameter& p : parameters) {
        InterfaceParameterBinary b;
        std::memset(&b, 0, sizeof b);
        CopyName(b.name, p.name);
        b.type = p.type;
        const uint32_t bytes = TypeBytes(p.type);
        // A given typeSize changes only the number in the table; the space taken in the block
        // still follows the type.
        b.typeSize = uint8_t(p.typeSize >= 0 ? p.typeSize : int(bytes));
        const uint32_t at = p.storageOffset >= 0 ? uint32_t(p.storageOffset) : next;
        b.storageOffset = uint16_t(at);
        // The block grows before dst is taken, since a resize can move it. New bytes are zero, so
        // gaps left by given offsets read as 0. Where given offsets overlap, the later parameter
        // overwrites the earlier one.
        if (block.size() < at + bytes) block.resize(at + bytes);
        unsigned char* dst = block.data() + at;
        switch (p.type) {
        case TYPE_FLOAT: { const float f = float(p.value); std::memcpy(dst, &f, 4); break; }
        case TYPE_DOUBLE: std::memcpy(dst, &p.value, 8); break;
        case TYPE_INT: { const int32_t i = int32_t(p.value); std::memcpy(dst, &i, 4); break; }
        // At most 31 characters are copied, which leaves the last byte of a 32-byte place for the
        // ending zero.
        case TYPE_STRING32: std::memcpy(dst, p.text.data(), std::min<size_t>(p.text.size(), 31)); break;
        default: break;
        }
        // Rounds the end of this value up to 4 bytes: 4 bytes placed at 5 end at 9, so the next
        // free place is 12. The maximum keeps it from moving back when a parameter is given a low
        // offset.
        next = std::max<uint32_t>(next, (at + bytes + 3) / 4 * 4);
        table.push_back(b);
    }
    block.resize((block.size() + 3) / 4 * 4);
    std::vector<unsigned char> out;
    PatchHeaderBinary h;
    std::memset(static_cast<void*>(&h), 0, sizeof h);
    std::memcpy(h.id, "PTC0", 4);
    h.version = 1;
    h.numParameters = uint16_t(table.size());
    h.parameterStorageSize = uint16_t(block.size());
    // Covers the table and the block but not the header. The block is padded to whole words above,
    // before its size is taken.
    h.interfaceSize = uint32_t(table.size() * sizeof(InterfaceParameterBinary) + block.size());
    CopyName(h.name, name);
    writer::Append(out, h);
    for (const InterfaceParameterBinary& b : table) writer::Append(out, b);
    out.insert(out.end(), block.begin(), block.end());
    for (const ControllerEntry& c : controllers) {
        // Any kind other than the two known ones has its raw bytes written as they are.
        std::vector<unsigned char> definition = c.kind == "ACV0"   ? VoiceDefinition(c.voice)
                                                : c.kind == "Sna0" ? SnapshotDefinition(c.snapshots)
                                                                   : c.raw;
        // The padding comes before the size is taken, so entry.size spans the entry record, the
        // definition and its padding. A 10-byte definition counts as 12, and the entry that
        // follows starts right at this one's end.
        definition.resize((definition.size() + 3) / 4 * 4);
        PatchControllerBinary entry;
        std::memset(static_cast<void*>(&entry), 0, sizeof entry);
        std::memcpy(entry.guid.asChar, c.kind.data(), std::min<size_t>(c.kind.size(), 4));
        entry.size = uint32_t(sizeof entry + definition.size());
        writer::Append(out, entry);
        out.insert(out.end(), definition.begin(), definition.end());
    }
    // Stands where the next controller entry would begin and ends the list, as no count of
    // controllers is put in the header.
    writer::Append(out, uint32_t(0));
    return out;
}
