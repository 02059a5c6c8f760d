// The part compiler: car types, parts by slot with attributes by name, model
// names per level of detail and morph target, and preset cars, from text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "attrib/AttribHash.h"
#include "cars/CarPartIDs.h"
#include "core/hash/bStringHash.h"
#include "frontend/feng/FEHash.h"
#include "lib/CarDataWriter.h"
#include "lib/ChunkWriter.h"

namespace CarDataWriter {
namespace {

using nlohmann::json;

// What the presets need to know of a compiled part.
struct PartInfo {
    // Compiles the JSON files of srcDir/cars into car data chunks. AddDemoCars has ReadAll go
    // through the files in sorted path order, and ReadFile adds each one's types, parts, presets
    // and skins, in that order, to one shared Sources. Presets and skins look up part names among
    // those read so far, so a part must stand in the same file or in one that sorts earlier. A
    // refusal prints a message and returns false up the whole chain. Writing starts only after all
    // files are accepted, so refused sources leave the writer untouched.
    std::string type;
    std::string name;
    int slot;
    int level;
};

// Grows across all files. A type's position in `types` is also its CarType number, so entries must
// not be reordered or removed once read.
struct Sources {
    std::vector<CarTypeInfo> types;
    std::vector<PartPack> packs;
    std::vector<PartInfo> parts;
    std::vector<PresetCar> presets;
    std::vector<PresetSkin> skins;
    // The name of the last type marked "shared", or empty when there is none. Presets use the
    // value as it stands when they are read.
    std::string sharedType;
};

// The result is false in every case, so that a reader can report and give up in one return
// statement.
bool Refuse(const std::string& file, const std::string& what)
{
    std::fprintf(stderr, "car data %s: %s\n", file.c_str(), what.c_str());
    return false;
}

bool UsageOf(const std::string& text, CarUsageType& usage)
{
    static const char* const kNames[] = {"RACING", "COP", "TRAFFIC", "WHEELS", "UNIVERSAL"};
    // The position in kNames becomes the enum value, so the list must keep the order of
    // CarUsageType: "TRAFFIC" gives 2. The comparison is case-sensitive, and `usage` is left alone
    // when nothing matches.
    for (int i = 0; i < 5; ++i)
        if (text == kNames[i]) {
            usage = static_cast<CarUsageType>(i);
            return true;
        }
    return false;
}

// An attribute key by name, or a raw key written "0x...".
unsigned int KeyOf(const std::string& name)
{
    // "0x1F" is the key 0x1F itself; a name without the prefix is hashed.
    if (name.rfind("0x", 0) == 0) return static_cast<unsigned int>(std::stoul(name, nullptr, 16));
    return bStringHash(name.c_str());
}

bool ReadAttribute(const std::string& name, const json& v, Attribute& out)
{
    const unsigned int key = KeyOf(name);
    // The way a number is written decides its type: 1 is stored as the integer 1, but 1.0 as the
    // float bits 0x3F800000. A negative integer wraps, so -1 becomes 0xFFFFFFFF.
    if (v.is_number_integer()) out = Attribute::Key(key, static_cast<unsigned int>(v.get<long long>()));
    else if (v.is_number_float()) {
        const float f = v.get<float>();
        unsigned int bits;
        std::memcpy(&bits, &f, 4);
        out = Attribute::Key(key, bits);
    } else if (v.is_boolean()) out = Attribute::Key(key, v.get<bool>() ? 1u : 0u);
    else if (v.is_string()) {
        out = Attribute::Text("", v.get<std::string>().c_str());
        // Set afterwards because Text hashes the name it is given, which would turn a raw "0x" key
        // into something else.
        out.key = key;
    } else if (v.is_object() && v.contains("hash")) out = Attribute::Key(key, bStringHash(v["hash"].get<std::string>().c_str()));
    else return false;
    return true;
}

bool ReadPart(const std::string& file, const json& j, const std::string& defaultType, PartPack& pack, Sources& s)
{
    // A part's own "type" goes before the file's.
    const std::string type = j.value("type", defaultType);
    const std::string name = j.value("name", "");
    const int slot = GetCarSlotIDFromName(j.value("slot", "").c_str());
    if (slot < 0 || name.empty()) return Refuse(file, "part \"" + name + "\" has no known slot or no name");
    const int level = j.value("level", 0);
    // These come first in each part's list. The name is stored both as text and as a hash, and the
    // hash is the same value that PartHash puts into presets.
    std::vector<Attribute> attributes = {
        Attribute::Text("NAME_OFFSET", name.c_str()),
        Attribute::Hash("PART_NAME_BASE_HASH", name.c_str()),
        Attribute::UInt("PARTID_UPGRADE_GROUP", PartIdUpgradeGroup(GetCarPartFromSlot(slot), level, j.value("group", 0))),
    };
    if (j.contains("models")) {
        const json& m = j["models"];
        const std::string lods = m.value("lods", "A");
        const std::vector<std::string> names = m.value("names", std::vector<std::string>{});
        if (names.empty() || names.size() > 2 || lods.empty() || lods.size() > 5)
            return Refuse(file, "part \"" + name + "\" needs one or two model names and 1 to 5 levels");
        attributes.push_back(Attribute::Int("LOD_NAME_PREFIX_SELECTOR", 0));
        attributes.push_back(Attribute::Text("LOD_CHARACTERS_OFFSET", lods.c_str()));
        // A single model name passes "" as the second, which Write stores as 0xFFFF.
        attributes.push_back(Attribute::TextPair("LOD_BASE_NAME", names[0].c_str(), names.size() > 1 ? names[1].c_str() : ""));
        // The highest level index, not the number of levels: "ABC" gives 2.
        attributes.push_back(Attribute::Int("MAX_LOD", static_cast<int>(lods.size()) - 1));
        // Without morph targets the attribute is left out, not written as 0.
        if (m.value("morphs", 0) > 0) attributes.push_back(Attribute::Int("MORPHTARGET_NUM", m.value("morphs", 0)));
    }
    // Held in a variable because items() refers to the object it is called on, and a temporary
    // would be gone before the loop body runs. The attributes are appended, so one that repeats a
    // built-in name stands beside it and does not replace it.
    const json named = j.value("attributes", json::object());
    for (const auto& [key, value] : named.items()) {
        Attribute a;
        if (!ReadAttribute(key, value, a)) return Refuse(file, "part \"" + name + "\" attribute " + key + " has no usable value");
        attributes.push_back(a);
    }
    pack.AddPart(type, std::move(attributes));
    // Recorded only once the part is complete; from here on presets and skins can name it.
    s.parts.push_back(PartInfo{type, name, slot, level});
    return true;
}

// A part named in a preset must exist, so that the preset means what it says.
bool PartHash(const std::string& file, const Sources& s, const std::string& name, unsigned int& hash)
{
    // Searches by name alone, whatever the part's type or slot. ReadPart refuses nameless parts,
    // so the "" that callers pass for a missing field is never found and ends in a refusal.
    for (const PartInfo& p : s.parts)
        if (p.name == name) {
            hash = bStringHash(name.c_str());
            return true;
        }
    return Refuse(file, "preset names the unknown part \"" + name + "\"");
}

bool ReadPreset(const std::string& file, const json& j, Sources& s)
{
    PresetCar p;
    // Slots, paints and layers that nothing below fills stay 0.
    std::memset(static_cast<void*>(&p), 0, sizeof(p));
    const std::string name = j.value("name", ""), type = j.value("type", "");
    // Lengths must be below the field sizes, which leaves room for the terminators that strcpy
    // writes.
    if (name.empty() || name.size() >= sizeof(p.PresetName) || type.empty() || type.size() >= sizeof(p.CarTypeName))
        return Refuse(file, "a preset needs a name and a car type");
    std::strcpy(p.PresetName, name.c_str());
    std::strcpy(p.CarTypeName, type.c_str());
    // Both keys fall back to the car type's name when the preset does not give its own.
    p.VehicleKey = Attrib::StringToKey(j.value("vehicle", type).c_str());
    p.FEKey = Attrib::StringToKey(j.value("fe", type).c_str());
    // Slots it does not name keep the car's stock part (level 0, own or shared type).
    static const int kNoStock[] = {CARSLOTID_VINYL_SPECIFIC, CARSLOTID_VINYL_GENERIC, CARSLOTID_VECTORVINYL,
                                   CARSLOTID_VINYL_COLOUR,   CARSLOTID_DECAL_FRONT_WINDOW_TEX0,
                                   CARSLOTID_DECAL_REAR_WINDOW_TEX0};
    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) {
        // These slots stay 0 unless the preset names a part for them.
        if (std::find(std::begin(kNoStock), std::end(kNoStock), slot) != std::end(kNoStock)) continue;
        // The first match in reading order wins, whether it belongs to the car's own type or to
        // the shared one.
        for (const PartInfo& part : s.parts)
            if (part.slot == slot && part.level == 0 && (part.type == type || part.type == s.sharedType)) {
                p.PartNameHashes[slot] = static_cast<int>(bStringHash(part.name.c_str()));
                break;
            }
    }
    const json parts = j.value("parts", json::object());
    for (const auto& [slotName, partName] : parts.items()) {
        const int slot = GetCarSlotIDFromName(slotName.c_str());
        unsigned int hash = 0;
        if (slot < 0) return Refuse(file, "preset names the unknown slot " + slotName);
        if (!PartHash(file, s, partName.get<std::string>(), hash)) return false;
        // Runs after the stock parts are filled in, so a named part replaces the stock one in its
        // slot.
        p.PartNameHashes[slot] = static_cast<int>(hash);
    }
    const json paints = j.value("paints", json::array());
    // The position in the list is the paint's index, also across empty entries: an empty first
    // entry and a filled second set paint 1 alone. Entries after the second are ignored.
    for (size_t i = 0; i < paints.size() && i < 2; ++i) {
        // An empty entry leaves that paint unset: a body painted in the paint
        // shop keeps the plain car-skin material its strokes need.
        if (paints[i].empty()) continue;
        unsigned int group = 0, hue = 0;
        if (!PartHash(file, s, paints[i].value("group", ""), group) || !PartHash(file, s, paints[i].value("swatch", ""), hue))
            return false;
        p.customPaintsValid[i] = 1;
        p.customPaints[i] = CarPaintPartRecordPacked{static_cast<int>(group), static_cast<int>(hue),
                                                     paints[i].value("saturation", 1.0f), paints[i].value("variance", 1.0f)};
    }
    const json kurvik = j.value("kurvik", json::object());
    for (const auto& [region, zones] : kurvik.items()) {
        const int r = std::stoi(region);
        // Checked before the loop writes, since both the region and the number of zones index
        // fixed arrays.
        if (r < 0 || r >= kNumPresetKurvikRegions || zones.size() > kNumKurvikZones)
            return Refuse(file, "preset Kurvik region " + region + " is out of range");
        for (size_t z = 0; z < zones.size(); ++z)
            p.KurvikPoseValues[r][z] = static_cast<unsigned char>(std::clamp(zones[z].get<int>(), 0, 100));
    }
    const json vinyls = j.value("vinyls", json::array());
    // Layers beyond the record's limit are ignored, but each one that is read must name a known
    // vinyl part.
    for (size_t i = 0; i < vinyls.size() && i < kMaxVinylLayers; ++i) {
        VinylLayer& layer = p.VinylLayers[i];
        if (!PartHash(file, s, vinyls[i].value("vinyl", ""), layer.vinylPartNameHash)) return false;
        const json colors = vinyls[i].value("colors", json::array());
        for (size_t c = 0; c < colors.size() && c < 4; ++c) {
            if (!PartHash(file, s, colors[c].value("hue", ""), layer.colors[c].huePartNameHash)) return false;
            // Stored as whole numbers in a byte, unlike the float saturation of a paint: a
            // fraction such as 0.5 would become 0.
            layer.colors[c].saturation = static_cast<unsigned char>(colors[c].value("saturation", 0));
            layer.colors[c].brightness = static_cast<unsigned char>(colors[c].value("brightness", 0));
        }
    }
    s.presets.push_back(p);
    return true;
}

// A preset skin: a body paint and a precomposited vinyl over a car's own parts.
bool ReadSkin(const std::string& file, const json& j, Sources& s)
{
    PresetSkin skin;
    // A zero paint or vinyl field means that the skin does not set it, so the record must start
    // cleared.
    std::memset(static_cast<void*>(&skin), 0, sizeof(skin));
    const std::string name = j.value("name", "");
    if (name.empty() || name.size() >= sizeof(skin.PresetName)) return Refuse(file, "a skin needs a name");
    std::strcpy(skin.PresetName, name.c_str());
    // Without a paint the skin leaves the body's paint unset (hue 0).
    if (j.contains("paint")) {
        const json paint = j["paint"];
        unsigned int group = 0, hue = 0;
        if (!PartHash(file, s, paint.value("group", ""), group) || !PartHash(file, s, paint.value("swatch", ""), hue))
            return false;
        skin.BodyPaint = CarPaintPartRecordPacked{static_cast<int>(group), static_cast<int>(hue),
                                                  paint.value("saturation", 1.0f), paint.value("variance", 1.0f)};
    }
    // A generic precomposited vinyl part colours the composited skin.
    if (j.contains("precompVinyl")) {
        unsigned int vinyl = 0;
        if (!PartHash(file, s, j["precompVinyl"].get<std::string>(), vinyl)) return false;
        skin.PrecompVinyl = static_cast<int>(vinyl);
    }
    s.skins.push_back(skin);
    return true;
}

bool ReadFile(const std::string& file, Sources& s)
{
    std::ifstream in(file);
    // With exceptions turned off, text that does not parse comes back as a discarded value, which
    // the next line refuses.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Refuse(file, "is not a JSON object");
    const json types = j.value("types", json::array());
    for (const json& t : types) {
        CarUsageType usage;
        const std::string name = t.value("name", ""), model = t.value("model", name);
        if (name.empty() || name.size() >= 16 || model.size() >= 16 || !UsageOf(t.value("usage", "RACING"), usage))
            return Refuse(file, "a car type needs a name below 16 bytes and a known usage");
        // The type number is the count of types read so far over all files, so adding a file that
        // sorts earlier renumbers the types after it.
        CarTypeInfo info = MakeCarType(name.c_str(), model.c_str(), static_cast<CarType>(s.types.size()), usage);
        info.Paintable = t.value("paintable", false) ? 1 : 0;
        info.Skinnable = t.value("skinnable", false) ? 1 : 0;
        // Only hashed, not looked up: the types are read before this file's parts, so PartHash
        // could not find those yet.
        info.DefaultBasePaint = static_cast<int>(bStringHash(t.value("basePaint", "").c_str()));
        if (t.value("shared", false)) s.sharedType = name;
        s.types.push_back(info);
    }
    if (j.contains("parts")) {
        // One pack per file that has "parts". It joins the list when all its parts are accepted,
        // in file order, which is also the order the packs are written in.
        PartPack pack;
        for (const json& part : j["parts"])
            if (!ReadPart(file, part, j.value("type", ""), pack, s)) return false;
        s.packs.push_back(std::move(pack));
    }
    // Read after the parts, so that a preset can use the parts of its own file.
    const json presets = j.value("presets", json::array());
    for (const json& preset : presets)
        if (!ReadPreset(file, preset, s)) return false;
    for (const json& skin : j.value("skins", json::array()))
        if (!ReadSkin(file, skin, s)) return false;
    return true;
}

bool ReadAll(const std::string& folder, Sources& s)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    // Types first, so that parts and presets may name any of them.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
        if (!ReadFile(f, s)) return false;
    if (s.types.size() > NUM_CARTYPES) return Refuse(folder, "more than 86 car types");
    return true;
}

}  // namespace

bool AddDemoCars(ChunkWriter& writer, const char* srcDir)
{
    const std::string folder = std::string(srcDir) + "/cars";
    // No folder means no car data: this succeeds and adds nothing to the writer, not even an empty
    // type table.
    if (!std::filesystem::is_directory(folder)) return true;
    Sources s;
    if (!ReadAll(folder, s)) return false;
    // A copy, so that the loop further down walks the types that were read while it changes
    // placeholder records in the full table.
    std::vector<CarTypeInfo> types = s.types;
    // The rest of the table: unnamed placeholders.
    while (types.size() < NUM_CARTYPES)
        types.push_back(MakeCarType("", "", static_cast<CarType>(types.size()), CAR_USAGE_TYPE_RACING));
    // The type table is searched by the upper-case hash of a type's name (the
    // presets) and by the hash of a vehicle's MODEL text as written (the
    // front end's customisation records). A demo type whose model is written
    // in lower case answers the second through a nameless placeholder under
    // that hash which points at the type; its empty model keeps it out of the
    // model search.
    std::size_t spare = s.types.size();
    // With 10 types read, the first placeholder used is record 10, the next 11, and so on.
    for (const CarTypeInfo& type : s.types) {
        // One byte longer than the field, so the copy is terminated even if the field is full.
        char model[sizeof(type.BaseModelName) + 1] = {};
        std::memcpy(model, type.BaseModelName, sizeof(type.BaseModelName));
        const unsigned int asWritten = bStringHash(model);
        // No second record is needed when both hashes agree, and none is added once the
        // placeholders run out.
        if (model[0] == '\0' || asWritten == type.CarTypeNameHash || spare >= types.size()) continue;
        types[spare].CarTypeNameHash = asWritten;
        // The placeholder was numbered by its own position; taking over the type's number is what
        // makes a search by this hash lead to the real car.
        types[spare].Type = type.Type;
        ++spare;
    }
    writer.AddPaddingChunk(16);
    AddCarTypeTable(writer, types);
    // Without a shared type the second word of each row is 0. No overrides are written.
    AddSlotTypes(writer, DefaultSlotTypes(s.sharedType.empty() ? 0 : bStringHash(s.sharedType.c_str())), {});
    AddEmptySlotAnimations(writer);
    for (const PartPack& pack : s.packs) pack.Write(writer);
    if (!s.presets.empty()) AddPresetCars(writer, s.presets);
    if (!s.skins.empty()) AddPresetSkins(writer, s.skins);
    return true;
}

}  // namespace CarDataWriter
