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
#include "lib/DemoCarShapes.h"
#include "lib/DemoTextureWriter.h"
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

using DemoCarShapes::PartShape;

bool ReadNumbers(const json& j, float* out, size_t n)
{
    if (!j.is_array() || j.size() != n) return false;
    for (size_t a = 0; a < n; ++a) {
        if (!j[a].is_number()) return false;
        out[a] = j[a].get<float>();
    }
    return true;
}

// The skin rectangle of a slot: the layout's "areas" by slot, else its "spare".
DemoCarShapes::SkinRect SkinRectOf(const json& files, const std::string& slot)
{
    const json skin = files.value("skin", json::object());
    const json areas = skin.value("areas", json::object());
    const json rect = areas.contains(slot) ? areas[slot] : skin.value("spare", json::array({0, 0, 1, 1}));
    DemoCarShapes::SkinRect out = {0.0f, 0.0f, 1.0f, 1.0f};
    ReadNumbers(rect, out.data(), 4);
    return out;
}

// The part's own `shape`, else the slot's from the car's own `shapes`, else from the shared ones
// ("half", and "centre" when off the car's origin; "taper", "shift" and
// "sides" when not a plain box), else the car's box about the origin: a car
// of another shape names only the slots it changes.
bool ShapeOf(const json& files, const json& car, const json& part, const std::string& slot, PartShape& out)
{
    out = {};
    out.skin = SkinRectOf(files, slot);
    const json box = files.at("box");
    for (int a = 0; a < 3; ++a) out.half[a] = box.at(a).get<float>();
    const json own = car.value("shapes", json::object());
    const json shapes = own.contains(slot) ? own : files.value("shapes", json::object());
    if (!part.contains("shape") && !shapes.contains(slot)) return true;
    // A part of its own shape (a body kit's bumper, a larger rim) differs from its slot's.
    const json& shape = part.contains("shape") ? part["shape"] : shapes[slot];
    if (!ReadNumbers(shape.value("half", json()), out.half, 3) ||
        !ReadNumbers(shape.value("centre", json::array({0, 0, 0})), out.centre, 3) ||
        !ReadNumbers(shape.value("taper", json::array({0, 0, 0})), out.taper, 3) ||
        !ReadNumbers(shape.value("shift", json::array({0, 0})), out.shift, 2))
        return Refuse("the shape of " + slot +
                      " needs a \"half\" (and a \"centre\", a \"taper\") of three numbers (a \"shift\" of two)");
    out.sides = shape.value("sides", 0);
    if (out.sides != 0 && (out.sides < 3 || out.sides > 40)) return Refuse("the shape of " + slot + " has 3 to 40 sides");
    return true;
}

// A marker at `at`; with `facing` (a level direction in model axes) its
// third row points that way, as a lamp's light does, its first row stays
// level and its second is up.
ePositionMarker MarkerAt(const json& marker)
{
    ePositionMarker m = {};
    m.NameHash = bStringHash(marker.at("name").get<std::string>().c_str());
    m.Matrix = SolidSource::Identity();
    const json& at = marker.at("at");
    m.Matrix.v3.x = at.at(0).get<float>();
    m.Matrix.v3.y = at.at(1).get<float>();
    m.Matrix.v3.z = at.at(2).get<float>();
    if (const auto facing = marker.find("facing"); facing != marker.end()) {
        const float x = facing->at(0).get<float>(), y = facing->at(1).get<float>();
        const float length = std::hypot(x, y);
        if (length > 0.0f) {
            m.Matrix.v0 = bVector4(-y / length, x / length, 0.0f, 0.0f);
            m.Matrix.v1 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
            m.Matrix.v2 = bVector4(x / length, y / length, 0.0f, 0.0f);
        }
    }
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

// A slot's region code in the garage's picking mask: from `picking` in
// FILES.json ("regions" by slot, else "default"); code c is green 16 c.
int PickingCode(const json& files, const std::string& slot)
{
    const json picking = files.value("picking", json::object());
    const json regions = picking.value("regions", json::object());
    return regions.contains(slot) ? regions[slot].get<int>() : picking.value("default", 0);
}

// The skin layout's areas as the car `car` shapes its slots.
bool SkinAreas(const json& files, const json& car, std::vector<DemoCarShapes::SkinArea>& out)
{
    const json skin = files.value("skin", json::object());
    const json doors = skin.value("doors", json::array()), areas = skin.value("areas", json::object());
    const json shades = skin.value("shade", json::object());
    for (const auto& [slot, rect] : areas.items()) {
        DemoCarShapes::SkinArea area;
        if (!ShapeOf(files, car, json::object(), slot, area.shape)) return false;
        area.code = PickingCode(files, slot);
        area.slot = slot;
        area.doors = std::find(doors.begin(), doors.end(), slot) != doors.end();
        area.shade = shades.value(slot, 1.0f);
        out.push_back(area);
    }
    return true;
}

// The texture's image from RGBA texels of its size and format.
void Encode(TextureSource& t, const std::vector<GXColor>& rgba)
{
    const GXTextureData data = GXTextureWrite(rgba.data(), t.Width, t.Height, t.Format, 1);
    t.Image = data.image;
    for (u16 entry : data.palette) {
        t.Palette.push_back(u8(entry & 0xFF));
        t.Palette.push_back(u8(entry >> 8));
    }
}

// The colour `rgb` gives, else one made from the name.
GXColor NamedColour(const std::string& name, const json& rgb)
{
    const unsigned int h = bStringHash(name.c_str());
    if (rgb.is_array() && rgb.size() == 3) return {rgb[0].get<u8>(), rgb[1].get<u8>(), rgb[2].get<u8>(), 0xFF};
    return {u8(h), u8(h >> 8), u8(h >> 16), 0xFF};
}

// A composite skin the garage's body paint reaches: the stable keeps that
// paint as 512 x 512 texels of DXT1 blocks, and the composite is of that
// size and form, so the paint is copied in whole.
constexpr int kCompositeSkinSize = 512;
constexpr int kLogoCanvasSize = 256;  // the garage's logo canvas, as the car stable keeps it (131072 bytes)
constexpr int kLogoTargetSize = 64;   // a racer's composited logo

TextureSource PaintedComposite(const std::string& name)
{
    TextureSource t;
    t.Name = name;
    t.Width = t.Height = kCompositeSkinSize;
    t.Format = GX_TF_CMPR;
    Encode(t, std::vector<GXColor>(size_t(t.Width) * t.Height, NamedColour(name, json())));
    return t;
}

// A world-takeover logo's emblem in the canvas's form: a disc in the
// intensity that picks the racer's first takeover colour from his gradient,
// a white ring inside it and a rim in the intensity of his second colour,
// clear (white) round it, so a poster shows it in his colours.
std::vector<GXColor> LogoEmblem()
{
    constexpr int size = kLogoCanvasSize;
    std::vector<GXColor> rgba(size_t(size) * size, GXColor{0xFF, 0xFF, 0xFF, 0});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / (size / 2) - 1.0f, v = (float(y) + 0.5f) / (size / 2) - 1.0f;
            const float d = std::sqrt(u * u + v * v);
            if (d >= 0.86f) continue;
            const u8 i = d < 0.30f ? 0xAA : d < 0.42f ? 0xFF : d < 0.64f ? 0xAA : 0x55;
            rgba[size_t(y * size + x)] = {i, i, i, 0xFF};
        }
    return rgba;
}

// A flat 8 x 8 texture named by `name`, of the colour `rgb` gives it, else
// of one made from its name.
TextureSource FlatTexture(const std::string& name, const json& rgb)
{
    TextureSource t;
    t.Name = name;
    // A world-takeover logo is copied over the garage's logo canvas, and the
    // player's painted logo loaded onto the racers' canvas, so both have the
    // canvas's form: 256 x 256 intensity-alpha, the canvas white. The logos
    // composited from them for the posters are large enough to show them.
    const bool logo = name.compare(0, 5, "LOGO_") == 0;
    const bool canvas = logo || name == "DUMMY_LOGO_CANVAS";
    const bool logoTarget = !canvas && name.compare(0, 10, "DUMMY_LOGO") == 0;
    t.Width = t.Height = canvas ? kLogoCanvasSize : logoTarget ? kLogoTargetSize : 8;
    t.Format = canvas ? GX_TF_IA8 : GX_TF_RGBA8;
    GXColor colour = NamedColour(name, rgb);
    if (canvas) colour = {0xFF, 0xFF, 0xFF, 0xFF};
    // The takeover's source ("CTK_" names) is a mid grey, so the middle of
    // the racer's palette gradient colours the walls he paints.
    if (name.compare(0, 4, "CTK_") == 0) colour = {0x80, 0x80, 0x80, 0xFF};
    // A gloss mask's green is how much of the sky and the highlight a
    // painted panel shows over its paint: a quarter, so the paint leads.
    const bool gloss = name.size() > 6 && name.compare(name.size() - 6, 6, "_AMASK") == 0;
    if (gloss) colour = {kGloss, kGloss, kGloss, 0xFF};
    std::vector<GXColor> rgba(size_t(t.Width) * t.Height, colour);
    if (logo) rgba = LogoEmblem();
    if (IsShadow(name)) {
        t.Width = t.Height = kShadowSize;
        rgba = ShadowBlob();
    }
    Encode(t, rgba);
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

// The area of the slot a part's own skin is named for ("KESTREL_HOOD": the
// hood's), the longest slot name it holds; none for gloss masks and gradients.
const DemoCarShapes::SkinArea* PartSkinArea(const std::string& name, const std::vector<DemoCarShapes::SkinArea>& areas)
{
    if (name.find("_AMASK") != std::string::npos || name.find("_GRADIENT") != std::string::npos) return nullptr;
    const DemoCarShapes::SkinArea* best = nullptr;
    for (const DemoCarShapes::SkinArea& area : areas)
        if (name.find(area.slot) != std::string::npos && (best == nullptr || area.slot.size() > best->slot.size()))
            best = &area;
    return best;
}

// The car's skin and picking mask painted over the skin layout, in place
// of their flat forms: the skin keeps its colour under seams and door lines.
bool LayOutSkin(const std::string& srcDir, const json& files, const json& entry, std::vector<TextureSource>& textures)
{
    const std::string type = entry.value("car", ""), model = entry.value("model", type);
    json car;
    if (!ReadJson(fs::path(srcDir) / "cars" / (type + ".json"), car)) return false;
    std::vector<DemoCarShapes::SkinArea> areas;
    if (!SkinAreas(files, car, areas)) return false;
    const json skin = files.value("skin", json::object());
    const int size = skin.value("size", 8);
    if (size < 8 || size > 512 || (size & (size - 1)) != 0) return Refuse("the skin's size is a power of two, 8 to 512");
    const json colours = entry.value("colours", json::object());
    const json own = entry.value("textures", json::array());
    for (TextureSource& t : textures) {
        if (t.Name == model + "_SKIN1") {
            const GXColor colour = NamedColour(t.Name, colours.value("%s_SKIN1", json()));
            t.Width = t.Height = u16(size);
            t.Image.clear();
            Encode(t, DemoCarShapes::SkinImage(areas, size, colour, colour));
        } else if (const DemoCarShapes::SkinArea* area = PartSkinArea(t.Name, areas);
                   area != nullptr && std::find(own.begin(), own.end(), t.Name) != own.end()) {
            // A part's skin (its hood, spoiler, bumper) is layered over the
            // whole of the car's, so it holds that part's area alone.
            const GXColor colour = NamedColour(t.Name, colours.value(t.Name, json()));
            t.Width = t.Height = u16(size);
            t.Image.clear();
            Encode(t, DemoCarShapes::SkinImage({*area}, size, colour, GXColor{0, 0, 0, 0}));
        } else if (t.Name == model + "_SKIN1_PICKING") {
            // The garage picks body panels on a 4-bit mask with a 16-colour palette.
            t.Width = t.Height = u16(size);
            t.Format = GX_TF_C4;
            t.Image.clear();
            t.Palette.clear();
            // The panel's code rides in green (what the picking pass reads) and
            // blue (what the mask's palette keeps); a full red leaves every
            // panel open to the brush and fully lit until the body shop masks.
            std::vector<GXColor> mask = DemoCarShapes::PickingImage(areas, size, PickingCode(files, ""));
            for (GXColor& texel : mask) texel.r = 0xFF;
            Encode(t, mask);
        }
    }
    return true;
}

// The precomposited vinyls' skins ("vinyls" in FILES.json: the car whose
// shapes lay out the skin, the vinyls' size and each vinyl's marks), by
// name. A vinyl is stamped over the whole of a composite skin, so it may be
// finer than the car's skin: a stripe or a ring on a door a few texels of the
// skin high would blur away. Its two colours keep whole in DXT1 blocks.
bool VinylSkins(const std::string& srcDir, const json& files, std::vector<TextureSource>& out)
{
    const json vinyls = files.value("vinyls", json::object());
    if (vinyls.empty()) return true;
    json car;
    if (!ReadJson(fs::path(srcDir) / "cars" / (vinyls.value("car", "") + ".json"), car)) return false;
    std::vector<DemoCarShapes::SkinArea> areas;
    if (!SkinAreas(files, car, areas)) return false;
    const int size = vinyls.value("size", files.value("skin", json::object()).value("size", 8));
    if (size < 8 || size > kCompositeSkinSize || (size & (size - 1)) != 0)
        return Refuse("the vinyls' size is a power of two, 8 to the composite skin's");
    const std::map<std::string, int> faces = {{"top", 0}, {"right", 1}, {"left", 2}, {"front", 3}, {"back", 4}};
    const json skins = vinyls.value("skins", json::object());
    for (const auto& [name, vinyl] : skins.items()) {
        std::vector<DemoCarShapes::VinylMark> marks;
        for (const json& m : vinyl.value("marks", json::array())) {
            DemoCarShapes::VinylMark mark;
            mark.slot = m.value("slot", "");
            const auto face = faces.find(m.value("face", "top"));
            mark.disc = m.contains("disc");
            const json at = mark.disc ? m["disc"] : m.value("band", json::array());
            if (face == faces.end() || !at.is_array() || at.size() != (mark.disc ? 3u : 4u))
                return Refuse("a mark of the vinyl " + name + " has no face, band or disc");
            mark.face = face->second;
            for (size_t i = 0; i < at.size(); ++i) mark.at[i] = at[i].get<float>();
            mark.colour = NamedColour(name, m.contains("colour") ? m["colour"] : vinyl.value("colour", json()));
            marks.push_back(mark);
        }
        TextureSource t;
        t.Name = name;
        t.Width = t.Height = u16(size);
        t.Format = GX_TF_CMPR;
        Encode(t, DemoCarShapes::VinylImage(areas, size, marks));
        out.push_back(std::move(t));
    }
    return true;
}

bool WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec || !ChunkWriter::WriteBytes(path.string().c_str(), bytes)) return Refuse("cannot write " + path.string());
    return true;
}

// The textures worth packing (LZ): the laid-out skins, mostly one colour,
// which would otherwise cost the car's load many times their flat forms.
std::vector<std::string> Packed(const std::vector<TextureSource>& textures)
{
    std::vector<std::string> names;
    for (const TextureSource& t : textures)
        if (t.Image.size() > 4096) names.push_back(t.Name);
    return names;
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
    // The slots whose faces take the car's paint: the paint shop paints them.
    json painted = json::array();
    for (const json& entry : files.value("cars", json::array()))
        if (entry.is_object() && entry.value("car", "") == type) {
            model = entry.value("model", type);
            painted = entry.value("painted", json::array());
        }

    // Markers by slot name.
    std::multimap<std::string, ePositionMarker> markers;
    for (const json& m : files.value("markers", json::array()))
        markers.emplace(m.at("slot").get<std::string>(), MarkerAt(m));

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
        // A part of the shared type lies in the shared pack, named for that type.
        const std::string partType = part.value("type", carType);
        if (partType != carType && partType != sharedType)
            return Refuse("part " + part.value("name", "?") + " is of neither the car's nor the shared type");
        std::vector<SolidSource>& out = partType == carType ? solids : shared;
        const bool carSkin = std::find(painted.begin(), painted.end(), slot) != painted.end();
        for (char letter : lods) {
            if (levels.find(letter) == std::string::npos) continue;
            std::vector<unsigned int> targets;
            if (morphs > 0) {
                targets.assign(kNumMorphEntries, 0);
                for (int m = 0; m <= morphs; ++m) targets[m] = bStringHash(ModelName(partType, names, letter, m).c_str());
            }
            for (int m = 0; m <= morphs; ++m) {
                // A sculpt target is the base shape with its top raised.
                // The part is drawn with the skin, the texture table's one row,
                // each face over its own rectangle of the skin's layout.
                SolidSource s = DemoCarShapes::MakePartSolid(ModelName(partType, names, letter, m), shape,
                                                             m == 0 ? 0.0f : partLift, model + "_SKIN1");
                // Only a sculpted part is posed: its base takes the pose (the
                // blended copy), its targets are read.
                if (morphs == 0) s.Plat.MorphVertices.clear();
                if (carSkin) {
                    s.LightMaterials.push_back("CARSKIN");
                    for (SolidStripSource& strip : s.Plat.Strips) strip.LightMaterialIndex = 0;
                }
                if (m > 0) s.Plat.WithBlended = false;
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
        if (!LayOutSkin(srcDir, files, entry, textures)) return false;
        if (!WriteFile(cars / type / "GEOMETRY.BIN", WriteStreamingSolidPack(carSolids)) ||
            !WriteFile(cars / type / "TEXTURES.BIN", WriteStreamingTexturePack(type, textures, Packed(textures))))
            return false;
    }

    // The textures every car shares.
    // The composite skins are blank until a car is painted on them, as are
    // the logos' and the logo canvas: packed, they cost the disc and the load
    // next to nothing.
    std::vector<TextureSource> globals = FlatTextures(files.at("globalTextures"), shared);
    const json painted = files.value("paintedComposites", json::array());
    std::vector<std::string> blank;
    for (TextureSource& t : globals)
        if (std::find(painted.begin(), painted.end(), t.Name) != painted.end()) {
            t = PaintedComposite(t.Name);
            blank.push_back(t.Name);
        } else if (t.Image.size() > 4096) {
            blank.push_back(t.Name);
        }
    if (!WriteFile(cars / "TEXTURES.BIN", WriteStreamingTexturePack("CARS", globals, blank))) return false;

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

    // The precomposited skins, gloss masks and logos; the vinyls go with the
    // skins, and the world-takeover catalogue's pictures (cars/TAKEOVER.json)
    // with the logos.
    std::vector<TextureSource> vinyls;
    if (!VinylSkins(srcDir, files, vinyls)) return false;
    std::vector<DemoTextureWriter::File> pictures;
    if (!DemoTextureWriter::ReadFile((fs::path(srcDir) / "cars" / "TAKEOVER.json").string(), pictures)) return false;
    for (const auto& [pack, names] : files.at("precomposite").items()) {
        std::vector<TextureSource> textures = FlatTextures(names, shared);
        if (pack == "PRECOMPVINYLS") textures.insert(textures.end(), vinyls.begin(), vinyls.end());
        if (const DemoTextureWriter::File* drawn = DemoTextureWriter::Find(pictures, "CARS/PRECOMPVINYLS/" + pack + ".BIN"))
            textures.insert(textures.end(), drawn->Textures.begin(), drawn->Textures.end());
        if (!WriteFile(cars / "PRECOMPVINYLS" / (pack + ".BIN"), WriteStreamingTexturePack(pack, textures, Packed(textures))))
            return false;
    }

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
