// The demo car's files: shapes, markers, morph targets and flat textures,
// written with the solid and texture pack writers.
#include "lib/DemoCarFilesWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "core/hash/bFileNameHash.h"
#include "core/hash/bStringHash.h"
#include "lib/ChunkWriter.h"
#include "lib/GXTextureWriter.h"
#include "platform/gamefile/bFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace DemoCarFiles {
namespace {

constexpr int kNumMorphEntries = 11;  // the base, then ten sculpt targets

bool Refuse(const std::string& what)
{
    std::fprintf(stderr, "demo car files: %s\n", what.c_str());
    return false;
}

bool ReadJson(const fs::path& path, json& out)
{
    std::ifstream in(path);
    if (!in) return Refuse("cannot read " + path.string());
    out = json::parse(in, nullptr, false);
    if (out.is_discarded()) return Refuse(path.string() + " is not valid JSON");
    return true;
}

// The model name the part database makes from the part's car type, its base
// names, its level letter and its morph target (0: the base).
std::string ModelName(const std::string& type, const std::vector<std::string>& names, char letter, int morph)
{
    std::string name = type + "_" + names[0];
    if (names.size() > 1) name += "_" + names[1];
    if (morph > 0) name += "_T" + std::to_string(morph - 1);
    return name + "_" + letter;
}

// A part's box: half-extents and centre in model axes (x forward, y left, z up).
struct PartShape {
    float half[3];
    float centre[3];
};

// The strip of the box, raised by `lift` at its top.
std::vector<float> BoxStrip(const PartShape& box, float lift)
{
    const float x = box.half[0], y = box.half[1], z = box.half[2];
    const float t = z + lift;
    const float c[8][3] = {{-x, -y, -z}, {x, -y, -z}, {-x, y, -z}, {x, y, -z},
                           {-x, -y, t},  {x, -y, t},  {-x, y, t},  {x, y, t}};
    const int order[14] = {0, 1, 2, 3, 7, 1, 5, 4, 7, 6, 2, 4, 0, 1};
    std::vector<float> xyz;
    for (int i : order)
        for (int a = 0; a < 3; ++a) xyz.push_back(c[i][a] + box.centre[a]);
    return xyz;
}

// The part's own `shape`, else the slot's from the car's own `shapes`, else from the shared ones
// ("half", and "centre" when off the car's origin), else the car's box about
// the origin: a car of another shape names only the slots it changes.
bool ShapeOf(const json& files, const json& car, const json& part, const std::string& slot, PartShape& out)
{
    out = {};
    const json box = files.at("box");
    for (int a = 0; a < 3; ++a) out.half[a] = box.at(a).get<float>();
    const json own = car.value("shapes", json::object());
    const json shapes = own.contains(slot) ? own : files.value("shapes", json::object());
    if (!part.contains("shape") && !shapes.contains(slot)) return true;
    // A part of its own shape (a body kit's bumper, a larger rim) differs from its slot's.
    const json& shape = part.contains("shape") ? part["shape"] : shapes[slot];
    const json half = shape.value("half", json()), centre = shape.value("centre", json::array({0, 0, 0}));
    if (!half.is_array() || half.size() != 3 || !centre.is_array() || centre.size() != 3)
        return Refuse("the shape of " + slot + " needs a \"half\" (and a \"centre\") of three numbers");
    for (int a = 0; a < 3; ++a) {
        out.half[a] = half[a].get<float>();
        out.centre[a] = centre[a].get<float>();
    }
    return true;
}

ePositionMarker MarkerAt(const std::string& name, const json& at)
{
    ePositionMarker m = {};
    m.NameHash = bStringHash(name.c_str());
    m.Matrix = SolidSource::Identity();
    m.Matrix.v3.x = at.at(0).get<float>();
    m.Matrix.v3.y = at.at(1).get<float>();
    m.Matrix.v3.z = at.at(2).get<float>();
    return m;
}

constexpr u8 kGloss = 64;
constexpr int kShadowSize = 32;
constexpr float kShadowOpacity = 150.0f;

// A car's own shadow patch ("%s_SHADOW").
bool IsShadow(const std::string& name) { return name.size() > 7 && name.compare(name.size() - 7, 7, "_SHADOW") == 0; }

// The patch under a car: black, darkest in the middle and clear from the
// rim of the inscribed circle out, by the square of the distance left, so
// the shadow has no hard edge.
std::vector<GXColor> ShadowBlob()
{
    std::vector<GXColor> rgba(size_t(kShadowSize) * kShadowSize);
    const float half = 0.5f * float(kShadowSize);
    for (int y = 0; y < kShadowSize; ++y)
        for (int x = 0; x < kShadowSize; ++x) {
            const float dx = (float(x) + 0.5f - half) / half, dy = (float(y) + 0.5f - half) / half;
            const float left = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            rgba[size_t(y) * kShadowSize + x] = {0, 0, 0, u8(std::lround(kShadowOpacity * left * left))};
        }
    return rgba;
}

// The garage picks a body region by the mask's green under the pointer: a
// region's code c (1 to 13) is green 16 c. The 8 x 8 mask holds the sixteen
// codes in cells of 2 x 2 texels, code c at column c % 4 and row c / 4.
constexpr int kPickingCell = 2, kPickingCells = 4;

u8 PickingGreen(int x, int y) { return u8(16 * ((y / kPickingCell) * kPickingCells + x / kPickingCell)); }

// The texture coordinates (in 1/2048) of the centre of the slot's cell: its
// code from `picking` in FILES.json ("regions" by slot, else "default").
std::pair<s16, s16> PickingCell(const json& files, const std::string& slot)
{
    const json picking = files.value("picking", json::object());
    const json regions = picking.value("regions", json::object());
    const int code = regions.contains(slot) ? regions[slot].get<int>() : picking.value("default", 0);
    const int size = kPickingCell * kPickingCells;
    const auto centre = [&](int cell) { return s16((cell * kPickingCell + kPickingCell / 2) * 2048 / size); };
    return {centre(code % kPickingCells), centre(code / kPickingCells)};
}

// A flat 8 x 8 texture named by `name`, of the colour `rgb` gives it, else
// of one made from its name; a picking mask holds the region codes.
TextureSource FlatTexture(const std::string& name, const json& rgb)
{
    TextureSource t;
    t.Name = name;
    // The garage picks body panels on a 4-bit mask with a 16-colour palette.
    const bool picking = name.size() > 8 && name.compare(name.size() - 8, 8, "_PICKING") == 0;
    // A world-takeover logo is copied over the garage's logo canvas, so it
    // has the canvas's form: 256 x 256 intensity-alpha, white.
    const bool logo = name.compare(0, 5, "LOGO_") == 0;
    t.Width = t.Height = logo ? 256 : 8;
    t.Format = picking ? GX_TF_C4 : logo ? GX_TF_IA8 : GX_TF_RGBA8;
    const unsigned int h = bStringHash(name.c_str());
    GXColor colour = {u8(h), u8(h >> 8), u8(h >> 16), 0xFF};
    if (rgb.is_array() && rgb.size() == 3)
        colour = {rgb[0].get<u8>(), rgb[1].get<u8>(), rgb[2].get<u8>(), 0xFF};
    if (logo) colour = {0xFF, 0xFF, 0xFF, 0xFF};
    // The takeover's source ("CTK_" names) is a mid grey, so the middle of
    // the racer's palette gradient colours the walls he paints.
    if (name.compare(0, 4, "CTK_") == 0) colour = {0x80, 0x80, 0x80, 0xFF};
    // A gloss mask's green is how much of the sky and the highlight a
    // painted panel shows over its paint: a quarter, so the paint leads.
    const bool gloss = name.size() > 6 && name.compare(name.size() - 6, 6, "_AMASK") == 0;
    if (gloss) colour = {kGloss, kGloss, kGloss, 0xFF};
    std::vector<GXColor> rgba(size_t(t.Width) * t.Height, colour);
    if (IsShadow(name)) {
        t.Width = t.Height = kShadowSize;
        rgba = ShadowBlob();
    }
    if (picking)
        for (int y = 0; y < t.Height; ++y)
            for (int x = 0; x < t.Width; ++x) {
                const u8 g = PickingGreen(x, y);
                rgba[size_t(y) * t.Width + x] = {g, g, g, 0xFF};
            }
    const GXTextureData data = GXTextureWrite(rgba.data(), t.Width, t.Height, t.Format, 1);
    t.Image = data.image;
    for (u16 entry : data.palette) {
        t.Palette.push_back(u8(entry & 0xFF));
        t.Palette.push_back(u8(entry >> 8));
    }
    return t;
}

std::string WithModel(std::string name, const std::string& model)
{
    if (const size_t at = name.find("%s"); at != std::string::npos) name.replace(at, 2, model);
    return name;
}

// The named textures ("%s": the model name); `colours` may give some of them
// (by the same names) their colour.
std::vector<TextureSource> FlatTextures(const json& names, const std::string& model,
                                        const json& colours = json::object())
{
    std::map<std::string, json> rgb;
    for (const auto& [name, colour] : colours.items()) rgb[WithModel(name, model)] = colour;
    std::vector<TextureSource> out;
    for (const json& n : names) {
        const std::string name = WithModel(n.get<std::string>(), model);
        const auto given = rgb.find(name);
        out.push_back(FlatTexture(name, given != rgb.end() ? given->second : json()));
    }
    return out;
}

bool WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec || !ChunkWriter::WriteBytes(path.string().c_str(), bytes)) return Refuse("cannot write " + path.string());
    return true;
}

// A resource file of one texture pack chunk.
std::vector<unsigned char> TexturePackBundle(const std::string& name, const std::vector<TextureSource>& textures)
{
    TexturePackWriter pack(name);
    for (const TextureSource& t : textures) pack.Add(t);
    ChunkWriter out;
    pack.Write(out);
    return out.GetBuffer();
}

}  // namespace

bool CarSolids(const std::string& srcDir, const std::string& type, std::vector<SolidSource>& solids,
               std::vector<SolidSource>& shared)
{
    json files, car;
    if (!ReadJson(fs::path(srcDir) / "cars" / "FILES.json", files)) return false;
    if (!ReadJson(fs::path(srcDir) / "cars" / (type + ".json"), car)) return false;
    const std::string carType = car.value("type", type);
    const std::string sharedType = files.value("sharedType", "WHEELS");
    const std::string levels = files.value("levels", "BCDE");
    const float lift = files.value("morphLift", 0.1f);
    // The strips sample the skin by the car's model name, as its textures are named.
    std::string model = type;
    for (const json& entry : files.value("cars", json::array()))
        if (entry.is_object() && entry.value("car", "") == type) model = entry.value("model", type);

    // Markers by slot name.
    std::multimap<std::string, ePositionMarker> markers;
    for (const json& m : files.value("markers", json::array()))
        markers.emplace(m.at("slot").get<std::string>(), MarkerAt(m.at("name").get<std::string>(), m.at("at")));

    for (const json& part : car.at("parts")) {
        if (!part.contains("models")) continue;
        const json& models = part["models"];
        const std::vector<std::string> names = models.value("names", std::vector<std::string>{});
        const std::string lods = models.value("lods", "A");
        const int morphs = models.value("morphs", 0);
        // A small part (a spoiler) may rise further than the body's panels, so
        // that a quarter step of the Body row shows in the garage and the
        // full rise above the car's roof in the race's chase view.
        const float partLift = models.value("morphLift", lift);
        if (names.empty() || morphs < 0 || morphs >= kNumMorphEntries)
            return Refuse("part " + part.value("name", "?") + " has no model names or too many morph targets");
        const std::string slot = part.value("slot", "");
        PartShape shape;
        if (!ShapeOf(files, car, part, slot, shape)) return false;
        const std::pair<s16, s16> pick = PickingCell(files, slot);
        // A part of the shared type lies in the shared pack, named for that type.
        const std::string partType = part.value("type", carType);
        if (partType != carType && partType != sharedType)
            return Refuse("part " + part.value("name", "?") + " is of neither the car's nor the shared type");
        std::vector<SolidSource>& out = partType == carType ? solids : shared;
        for (char letter : lods) {
            if (levels.find(letter) == std::string::npos) continue;
            std::vector<unsigned int> targets;
            if (morphs > 0) {
                targets.assign(kNumMorphEntries, 0);
                for (int m = 0; m <= morphs; ++m) targets[m] = bStringHash(ModelName(partType, names, letter, m).c_str());
            }
            for (int m = 0; m <= morphs; ++m) {
                // A sculpt target is the base shape with its top raised.
                const std::vector<float> strip = BoxStrip(shape, m == 0 ? 0.0f : partLift);
                // The strip is drawn with the skin, the texture table's one row.
                SolidSource s = MakeMorphStripSolid(ModelName(partType, names, letter, m), strip, model + "_SKIN1");
                // The whole part reads one cell of the skin, its region's in the picking mask.
                for (size_t i = 0; i + 1 < s.Plat.UVs.size(); i += 2) s.Plat.UVs[i] = pick.first, s.Plat.UVs[i + 1] = pick.second;
                if (m == 0) {
                    s.MorphTargets = targets;
                    for (auto [it, end] = markers.equal_range(slot); it != end; ++it) s.Markers.push_back(it->second);
                }
                out.push_back(std::move(s));
            }
        }
    }
    return true;
}

std::vector<unsigned char> MemoryImage(const std::vector<std::pair<std::string, std::vector<unsigned char>>>& files)
{
    // The header, the entry table, then each file from a 64-byte boundary.
    const size_t tableEnd = sizeof(MemoryFile) + files.size() * sizeof(MemoryFileEntry);
    std::vector<unsigned char> image((tableEnd + 63) & ~size_t(63), 0);
    MemoryFile header = {};
    header.Magic = MEMORY_FILE_MAGIC;
    header.NumFileEntries = static_cast<s32>(files.size());
    std::memcpy(image.data(), &header, sizeof(header));
    for (size_t i = 0; i < files.size(); ++i) {
        MemoryFileEntry e = {};
        e.Hash = bFileGetFilenameHash(files[i].first.c_str());
        e.Offset = static_cast<s32>(image.size());
        e.FileSize = e.MemorySize = static_cast<s32>(files[i].second.size());
        std::memcpy(image.data() + sizeof(MemoryFile) + i * sizeof(MemoryFileEntry), &e, sizeof(e));
        image.insert(image.end(), files[i].second.begin(), files[i].second.end());
        image.resize((image.size() + 63) & ~size_t(63), 0);
    }
    return image;
}

bool Build(const std::string& srcDir, const std::string& discDir)
{
    json files;
    if (!ReadJson(fs::path(srcDir) / "cars" / "FILES.json", files)) return false;
    const json entries = files.value("cars", json::array());
    if (!entries.is_array() || entries.empty()) return Refuse("FILES.json names no car");
    const fs::path cars = fs::path(discDir) / "CARS";
    // The shared packs' textures are named as written (no "%s").
    const std::string shared;

    // Each car's own packs; the parts of the shared type go into one pack.
    SolidListWriter wheels;
    wheels.Filename = "CARS\\WHEELS\\GEOMETRY.BIN";
    wheels.GroupName = "WHEELS";
    for (const json& entry : entries) {
        const std::string type = entry.is_object() ? entry.value("car", "") : "";
        if (type.empty()) return Refuse("a car of FILES.json has no name");
        const std::string own = entry.value("model", type);
        SolidListWriter carSolids;
        carSolids.Filename = "CARS\\" + type + "\\GEOMETRY.BIN";
        carSolids.GroupName = type;
        if (!CarSolids(srcDir, type, carSolids.Solids, wheels.Solids)) return false;
        std::vector<TextureSource> textures =
            FlatTextures(files.at("carTextures"), own, entry.value("colours", json::object()));
        for (TextureSource& t : FlatTextures(entry.value("textures", json::array()), own, entry.value("colours", json::object())))
            textures.push_back(std::move(t));
        if (!WriteFile(cars / type / "GEOMETRY.BIN", WriteStreamingSolidPack(carSolids)) ||
            !WriteFile(cars / type / "TEXTURES.BIN", WriteStreamingTexturePack(type, textures)))
            return false;
    }

    // The textures every car shares.
    if (!WriteFile(cars / "TEXTURES.BIN", WriteStreamingTexturePack("CARS", FlatTextures(files.at("globalTextures"), shared))))
        return false;

    // The shared wheels: their textures, and their solids, whose header the
    // header image carries.
    if (!WriteFile(cars / "WHEELS" / "TEXTURES.BIN",
                   WriteStreamingTexturePack("WHEELS", FlatTextures(files.at("wheelTextures"), shared))))
        return false;
    const std::vector<unsigned char> wheelPack = WriteStreamingSolidPack(wheels);
    if (!WriteFile(cars / "WHEELS" / "GEOMETRY.BIN", wheelPack)) return false;
    if (!WriteFile(fs::path(discDir) / "GLOBAL" / "CarHeadersMemoryFile.bin",
                   MemoryImage({{"CARS\\WHEELS\\GEOMETRY.BIN", wheelPack}})))
        return false;

    // The precomposited skins, gloss masks and logos.
    for (const auto& [pack, names] : files.at("precomposite").items())
        if (!WriteFile(cars / "PRECOMPVINYLS" / (pack + ".BIN"), WriteStreamingTexturePack(pack, FlatTextures(names, shared))))
            return false;

    // The plates: resource files of a solid list and a texture pack.
    const json& plates = files.at("plates");
    SolidListWriter plateSolids;
    plateSolids.Filename = "CARS\\PLATES\\GEOMETRY.BIN";
    plateSolids.GroupName = "PLATES";
    for (const json& name : plates.at("models"))
        plateSolids.Solids.push_back(MakeBoxSolid(name.get<std::string>(), 0.26f, 0.06f, 0.01f, "LICENSE_PLATE_DEFAULT"));
    ChunkWriter plateGeometry;
    plateSolids.Write(plateGeometry);
    return WriteFile(cars / "PLATES" / "GEOMETRY.BIN", plateGeometry.GetBuffer()) &&
           WriteFile(cars / "PLATES" / "TEXTURES.BIN", TexturePackBundle("PLATES", FlatTextures(plates.at("textures"), shared)));
}

}  // namespace DemoCarFiles
