// Building the demo cars' solids (see CarSolidWriter.h).
#include "lib/CarSolidWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "lib/GXDisplayListWriter.h"

namespace fs = std::filesystem;

namespace CarSolidWriter {

namespace {

// Builds solids from models described as boxes in JSON. Read and ReadPickUps share one reader and
// differ only in the file and the array they name; a missing file counts as an empty list, while a
// malformed one is reported and refused. MakeCarSolid then turns each box into a 14-vertex
// triangle strip with 16-bit positions and coordinates and 8-bit normals. It does no checks of its
// own and relies on the reader's, above all on positive half sizes.
bool ComplainCars(const std::string& path, const char* what)
{
    std::fprintf(stderr, "mkdisc: cars '%s': %s\n", path.c_str(), what);
    return false;
}

// On failure `out` may be partly filled, so the caller has to drop it.
bool ReadTriple(const nlohmann::json& j, float out[3])
{
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Indexed positions, normals and one texture coordinate, 16-bit each.
constexpr u16 kCarStripCode =
    GX_CODE_INDEXED | GX_CODE_POS16 | GX_CODE_NRM16 | GX_CODE_TEX16 | GX_CODE_NRM | GX_CODE_TEX0 | 3;

}  // namespace

namespace {

// A list of box models under `key` in srcDir/ingame/`name` (none is none).
bool ReadModels(const std::string& srcDir, const char* name, const char* key, std::vector<Car>& models)
{
    const fs::path file = fs::path(srcDir) / "ingame" / name;
    std::error_code ec;
    // Succeeds with `models` unchanged.
    if (!fs::exists(file, ec)) return true;
    const std::string path = file.string();
    std::ifstream in(file);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.value(key, nlohmann::json()).is_array())
        return ComplainCars(path, (std::string("needs a JSON object with an array \"") + key + "\"").c_str());
    for (const nlohmann::json& c : j[key]) {
        // is_object comes first because value() may be called only on an object. A missing key
        // yields null, which fails the type test like a wrong type does.
        if (!c.is_object() || !c.value("name", nlohmann::json()).is_string() ||
            !c.value("groups", nlohmann::json()).is_array() || c["groups"].empty())
            return ComplainCars(path, "each model needs a \"name\" and some \"groups\"");
        Car car;
        car.name = c["name"].get<std::string>();
        for (const nlohmann::json& g : c["groups"]) {
            if (!g.is_object() || !g.value("texture", nlohmann::json()).is_string() ||
                !g.value("boxes", nlohmann::json()).is_array() || g["boxes"].empty())
                return ComplainCars(path, "each group needs a \"texture\" and some \"boxes\"");
            Group group;
            group.name = g.value("name", std::string());
            group.lightMaterial = g.value("lightMaterial", std::string());
            group.texture = g["texture"].get<std::string>();
            for (const nlohmann::json& b : g["boxes"]) {
                Box box;
                if (!b.is_object() || !ReadTriple(b.value("centre", nlohmann::json()), box.centre) ||
                    !ReadTriple(b.value("half", nlohmann::json()), box.half))
                    return ComplainCars(path, "a box needs a \"centre\" and a \"half\" of three numbers");
                // MakeCarSolid divides by the distance from centre to corner, which a box without
                // size would make 0.
                if (!(box.half[0] > 0 && box.half[1] > 0 && box.half[2] > 0))
                    return ComplainCars(path, "half sizes must be positive");
                group.boxes.push_back(box);
            }
            car.groups.push_back(group);
        }
        // Appended one by one: if a later model is refused, the earlier ones are already in the
        // list.
        models.push_back(car);
    }
    return true;
}

}  // namespace

bool Read(const std::string& srcDir, std::vector<Car>& cars) { return ReadModels(srcDir, "CARS.json", "cars", cars); }

bool ReadPickUps(const std::string& srcDir, std::vector<Car>& models)
{
    return ReadModels(srcDir, "PICKUPS.json", "models", models);
}

SolidSource MakeCarSolid(const Car& car)
{
    SolidSource s;
    s.Name = car.name;
    bool first = true;
    for (const Group& group : car.groups) {
        // Groups that name the same texture share one entry, and the strips refer to it by index.
        auto texture = std::find(s.Textures.begin(), s.Textures.end(), group.texture);
        if (texture == s.Textures.end()) texture = s.Textures.insert(s.Textures.end(), group.texture);
        // Stays -1 for a group without a light material.
        int material = -1;
        if (!group.lightMaterial.empty()) {
            auto found = std::find(s.LightMaterials.begin(), s.LightMaterials.end(), group.lightMaterial);
            if (found == s.LightMaterials.end()) found = s.LightMaterials.insert(s.LightMaterials.end(), group.lightMaterial);
            material = int(found - s.LightMaterials.begin());
        }
        for (const Box& box : group.boxes) {
            // One strip over the box's six faces (degenerate joins between
            // them); each corner's normal points away from the box's centre.
            const float x = box.half[0], y = box.half[1], z = box.half[2];
            // The corner number is a bit pattern: bit 0 is +x, bit 1 is +y, bit 2 is +z. Corner 5
            // is therefore (x, -y, z).
            const float c[8][3] = {{-x, -y, -z}, {x, -y, -z}, {-x, y, -z}, {x, y, -z},
                                   {-x, -y, z},  {x, -y, z},  {-x, y, z},  {x, y, z}};
            // 14 indices make 12 triangles, two for each face: 0, 1, 2 and 1, 2, 3 cover the -z
            // face.
            const int order[14] = {0, 1, 2, 3, 7, 1, 5, 4, 7, 6, 2, 4, 0, 1};
            // The number of vertices already stored, three numbers each. Corners are not shared
            // between boxes or within the strip, so the second box starts at 14.
            const u16 base = static_cast<u16>(s.Plat.Positions.size() / 3);
            GXDisplayListWriter dl;
            dl.begin(GX_TRIANGLESTRIP, kCarStripCode, 14);
            for (int k = 0; k < 14; ++k) {
                const float* corner = c[order[k]];
                for (int a = 0; a < 3; ++a) {
                    const float v = corner[a] + box.centre[a];
                    // Fixed point with 8 fraction bits: 1.5 becomes 384. The 16-bit result limits
                    // coordinates to the range from -128 to just below 128.
                    s.Plat.Positions.push_back(static_cast<s16>(v * 256.0f));
                    // The first vertex sets both bounds; otherwise the box would also take in
                    // whatever values the fields started with.
                    if (first) s.AABBMin[a] = s.AABBMax[a] = v;
                    s.AABBMin[a] = std::min(s.AABBMin[a], v);
                    s.AABBMax[a] = std::max(s.AABBMax[a], v);
                }
                first = false;
                const float len = std::sqrt(corner[0] * corner[0] + corner[1] * corner[1] + corner[2] * corner[2]);
                // A unit normal has length 64 here; a cube's corner gives 36 on each axis, as the
                // fraction is cut off.
                for (int a = 0; a < 3; ++a) s.Plat.Normals.push_back(static_cast<s8>(corner[a] * 64.0f / len));
                // The first coordinate alternates between 0 and 2048 and the second steps by 256
                // for each pair: vertex 5 gets 2048 and 512.
                s.Plat.UVs.push_back(static_cast<s16>((k & 1) * 2048));
                s.Plat.UVs.push_back(static_cast<s16>((k / 2) * 256));
                GXVertexIndices v;
                // One index serves all three arrays, which works because each vertex adds exactly
                // one entry to each of them.
                v.pos = v.normal = v.tex[0] = static_cast<u16>(base + k);
                dl.vertex(v);
            }
            SolidStripSource strip;
            strip.TextureNumber = static_cast<s8>(texture - s.Textures.begin());
            strip.LightMaterialIndex = static_cast<s8>(material);
            strip.NumVerts = 14;
            strip.VtxDescAndFmt = kCarStripCode;
            // The group's size is pushed only after its last box, so until then the count of sizes
            // is this group's own number.
            strip.PolyGroupNumber = static_cast<u8>(s.Plat.PolygroupSizes.size());
            strip.DisplayList = dl.finish();
            s.Plat.Strips.push_back(strip);
        }
        // Each box made one strip, so the number of boxes is the number of strips in the group.
        s.Plat.PolygroupSizes.push_back(static_cast<u16>(group.boxes.size()));
    }
    return s;
}

}  // namespace CarSolidWriter
