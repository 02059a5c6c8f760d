// Demo textures: images filled from the source's description, encoded by the
// graphics texture writer.
#include "lib/DemoTextureWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "lib/GXTextureWriter.h"

namespace {
struct FormatName {
    const char* Name;
    u32 Format;
};
const FormatName kFormats[] = {{"I4", GX_TF_I4},         {"I8", GX_TF_I8},     {"IA4", GX_TF_IA4},
                               {"IA8", GX_TF_IA8},       {"RGB565", GX_TF_RGB565}, {"RGB5A3", GX_TF_RGB5A3},
                               {"RGBA8", GX_TF_RGBA8},   {"C4", GX_TF_C4},     {"C8", GX_TF_C8},
                               {"CMPR", GX_TF_CMPR}};

GXColor ColourOf(const nlohmann::json& c)
{
    return {u8(c.at(0).get<int>()), u8(c.at(1).get<int>()), u8(c.at(2).get<int>()), u8(c.at(3).get<int>())};
}

u8 Mix(u8 a, u8 b, int i, int n) { return u8(a + (int(b) - int(a)) * i / (n > 1 ? n - 1 : 1)); }

// A glow: the first colour at the centre (out to `inner` of the radius)
// falling off to the second at the edge of the inscribed circle (and
// beyond), by the square of the distance left, so the middle stays bright
// and the rim fades out softly.
GXColor RadialTexel(const nlohmann::json& colours, float inner, int x, int y, int width, int height)
{
    const GXColor centre = ColourOf(colours.at(0)), edge = ColourOf(colours.at(1));
    const float dx = (float(x) + 0.5f - 0.5f * float(width)) / (0.5f * float(width));
    const float dy = (float(y) + 0.5f - 0.5f * float(height)) / (0.5f * float(height));
    const float fade = std::max(1.0f - std::clamp(inner, 0.0f, 0.99f), 0.01f);
    const float left = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) / fade, 0.0f, 1.0f);
    const float w = left * left;
    const auto mix = [w](u8 a, u8 b) { return u8(std::lround(float(b) + (float(a) - float(b)) * w)); };
    return {mix(centre.r, edge.r), mix(centre.g, edge.g), mix(centre.b, edge.b), mix(centre.a, edge.a)};
}

// Speed streaks: `rays` thin spokes from the centre, each colour channel
// holding its own set (a third of a spoke apart), so a channel picked per
// frame flickers. A spoke fades across its width and starts at a radius of
// its own, so that the streaks read as soft lines rather than wedges; alpha
// (how much of the blurred picture shows) is clear within `clear` of the
// half-size and grows smoothly towards the edge.
GXColor StreakTexel(int rays, float clear, int x, int y, int width, int height)
{
    constexpr float kPi = 3.14159265f;
    constexpr float kHalfWidth = 0.16f;  // of the spacing between two spokes
    const float dx = (float(x) + 0.5f - 0.5f * float(width)) / (0.5f * float(width));
    const float dy = (float(y) + 0.5f - 0.5f * float(height)) / (0.5f * float(height));
    const float r = std::sqrt(dx * dx + dy * dy);
    const float turn = (std::atan2(dy, dx) + kPi) / (2.0f * kPi) * float(rays);
    const float open = clear >= 1.0f ? 0.0f : std::clamp((r - clear) / (1.0f - clear), 0.0f, 1.0f);
    u8 channel[3];
    for (int k = 0; k < 3; ++k) {
        const float phase = turn + float(k) / 3.0f;
        const int spoke = int(std::floor(phase)) % rays;
        const float across = std::fabs(phase - std::floor(phase) - 0.5f) / kHalfWidth;
        // A fixed scatter of starts and strengths, one per spoke and channel.
        const u32 h = (u32(spoke) * 2654435761u) ^ (u32(k + 1) * 40503u);
        const float start = float((h >> 8) & 0xFF) / 255.0f * 0.45f;
        const float strength = 0.5f + 0.5f * float((h >> 16) & 0xFF) / 255.0f;
        const float along = std::clamp((open - start) / (1.0f - start + 1e-6f), 0.0f, 1.0f);
        const float profile = across < 1.0f ? 0.5f + 0.5f * std::cos(across * kPi) : 0.0f;
        channel[k] = u8(std::lround(255.0f * profile * strength * along));
    }
    const float opacity = open * open * (3.0f - 2.0f * open);
    return {channel[0], channel[1], channel[2], u8(std::lround(255.0f * opacity))};
}

// An arrowhead pointing along +u (the texture's right), notched at its back
// so that its heading reads even a few pixels big: the colour where it
// covers the texel (4 x 4 samples a texel), clear round it.
GXColor ArrowTexel(const nlohmann::json& colour, int x, int y, int width, int height)
{
    constexpr float kTip = 0.9f, kBack = -0.8f, kHalfBase = 0.75f, kNotch = -0.35f;
    const auto inside = [](float u, float v) {
        const float side = std::fabs(v);
        return side <= (kTip - u) * kHalfBase / (kTip - kBack) && u >= kNotch - side * (kNotch - kBack) / kHalfBase;
    };
    int covered = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            covered += inside((float(x) + (float(sx) + 0.5f) / 4.0f) / (0.5f * float(width)) - 1.0f,
                              (float(y) + (float(sy) + 0.5f) / 4.0f) / (0.5f * float(height)) - 1.0f);
    GXColor c = ColourOf(colour);
    c.a = u8(int(c.a) * covered / 16);
    return c;
}

// A picture of boxes ("box": [x, y, w, h]) and discs ("disc": [x, y, r]) in
// texels over a background colour, each later shape over those before it
// (a clear shape cuts a hole).
GXColor ShapesTexel(const nlohmann::json& shapes, const nlohmann::json& background, int x, int y)
{
    GXColor c = ColourOf(background);
    const float px = float(x) + 0.5f, py = float(y) + 0.5f;
    for (const nlohmann::json& s : shapes) {
        bool inside = false;
        if (s.contains("box")) {
            const nlohmann::json& b = s["box"];
            inside = px >= b.at(0).get<float>() && px < b.at(0).get<float>() + b.at(2).get<float>() &&
                     py >= b.at(1).get<float>() && py < b.at(1).get<float>() + b.at(3).get<float>();
        } else if (s.contains("disc")) {
            const nlohmann::json& d = s["disc"];
            const float dx = px - d.at(0).get<float>(), dy = py - d.at(1).get<float>(), r = d.at(2).get<float>();
            inside = dx * dx + dy * dy <= r * r;
        }
        if (inside) c = ColourOf(s.at("colour"));
    }
    return c;
}

// A picture drawn in text: `rows` of characters, each the key of a colour in
// `colours` (a missing key is clear), stretched over the whole texture by the
// nearest character, so a small drawing makes a sticker of any size.
bool PictureTexel(const nlohmann::json& fill, int x, int y, int width, int height, GXColor& c)
{
    const nlohmann::json& rows = fill.at("rows");
    const int h = int(rows.size());
    if (h == 0) return false;
    const std::string& row = rows.at(size_t(y * h / height)).get_ref<const std::string&>();
    if (row.empty()) return false;
    const std::string key(1, row[size_t(std::min(int(row.size()) - 1, x * int(row.size()) / width))]);
    const nlohmann::json& colours = fill.at("colours");
    c = colours.contains(key) ? ColourOf(colours[key]) : GXColor{0, 0, 0, 0};
    return true;
}

bool ReadTexture(const nlohmann::json& j, TextureSource& t)
{
    t.Name = j.at("name").get<std::string>();
    t.Width = j.at("size").at(0).get<int>();
    t.Height = j.at("size").at(1).get<int>();
    t.MipLevels = j.value("mips", 1);
    const std::string format = j.at("format").get<std::string>();
    bool known = false;
    for (const FormatName& f : kFormats)
        if (format == f.Name) t.Format = f.Format, known = true;
    if (!known || t.Width <= 0 || t.Height <= 0 || t.Width > 1024 || t.Height > 1024 || t.MipLevels < 1 ||
        t.Name.empty() || t.Name.size() >= TextureInfo::MAX_DEBUG_NAME)
        return false;
    // How the texture blends where its drawer lets it choose ("alpha" over
    // what lies behind, "additive" onto it), and the axes it repeats along.
    const std::string blend = j.value("blend", "");
    if (blend == "alpha") t.AlphaBlendType = 1;
    else if (blend == "additive") t.AlphaBlendType = 2;
    else if (!blend.empty()) return false;
    const std::string tile = j.value("tile", "");
    if (tile != "" && tile != "u" && tile != "v" && tile != "uv") return false;
    t.TilableUV = static_cast<s8>((tile.find('u') != std::string::npos ? 1 : 0) | (tile.find('v') != std::string::npos ? 2 : 0));
    const nlohmann::json& fill = j.at("fill");
    std::vector<GXColor> rgba(size_t(t.Width) * t.Height);
    for (int y = 0; y < t.Height; ++y)
        for (int x = 0; x < t.Width; ++x) {
            GXColor& c = rgba[size_t(y) * t.Width + x];
            if (fill.contains("colour")) {
                c = ColourOf(fill["colour"]);
            } else if (fill.contains("checker")) {
                const int cell = std::max(1, fill.value("cell", 8));
                c = ColourOf(fill["checker"].at(((x / cell) + (y / cell)) & 1));
            } else if (fill.contains("radial")) {
                c = RadialTexel(fill["radial"], fill.value("inner", 0.0f), x, y, t.Width, t.Height);
            } else if (fill.contains("shapes")) {
                c = ShapesTexel(fill["shapes"], fill.value("background", nlohmann::json::array({0, 0, 0, 0})), x, y);
            } else if (fill.contains("arrow")) {
                c = ArrowTexel(fill["arrow"], x, y, t.Width, t.Height);
            } else if (fill.contains("rows")) {
                if (!PictureTexel(fill, x, y, t.Width, t.Height, c)) return false;
            } else if (fill.contains("streaks")) {
                c = StreakTexel(std::max(1, fill["streaks"].get<int>()), fill.value("clear", 0.0f), x, y, t.Width,
                                t.Height);
            } else {
                const GXColor a = ColourOf(fill.at("gradient").at(0));
                const GXColor b = ColourOf(fill.at("gradient").at(1));
                c = {Mix(a.r, b.r, x, t.Width), Mix(a.g, b.g, x, t.Width), Mix(a.b, b.b, x, t.Width),
                     Mix(a.a, b.a, x, t.Width)};
            }
        }
    const GXTextureData data = GXTextureWrite(rgba.data(), u32(t.Width), u32(t.Height), t.Format, u32(t.MipLevels));
    t.Image = data.image;
    for (u16 entry : data.palette) {
        t.Palette.push_back(u8(entry & 0xFF));
        t.Palette.push_back(u8(entry >> 8));
    }
    return true;
}
}  // namespace

bool DemoTextureWriter::Read(const char* srcDir, std::vector<File>& files)
{
    return ReadFile(std::string(srcDir) + "/render/TEXTURES.json", files);
}

bool DemoTextureWriter::ReadFile(const std::string& path, std::vector<File>& files)
{
    std::ifstream in(path);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        std::fprintf(stderr, "mkdisc: %s is not a texture source\n", path.c_str());
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        File file;
        file.Path = it.key();
        // A file named by another's path holds the same textures (the split
        // screen's HUD pack holds the one player's).
        if (it.value().is_string()) {
            const File* same = Find(files, it.value().get<std::string>());
            if (same == nullptr) {
                std::fprintf(stderr, "mkdisc: %s: %s copies no file before it\n", path.c_str(), file.Path.c_str());
                return false;
            }
            file.Textures = same->Textures;
            file.Compressed = same->Compressed;
            files.push_back(std::move(file));
            continue;
        }
        for (const nlohmann::json& tj : it.value()) {
            TextureSource t;
            bool ok = false;
            try {
                ok = ReadTexture(tj, t);
            } catch (const nlohmann::json::exception&) {
                ok = false;
            }
            if (!ok) {
                std::fprintf(stderr, "mkdisc: %s: a texture of %s is refused\n", path.c_str(), file.Path.c_str());
                return false;
            }
            if (tj.value("compressed", false)) file.Compressed.push_back(t.Name);
            file.Textures.push_back(std::move(t));
        }
        files.push_back(std::move(file));
    }
    return true;
}

const DemoTextureWriter::File* DemoTextureWriter::Find(const std::vector<File>& files, const std::string& path)
{
    for (const File& f : files)
        if (f.Path == path) return &f;
    return nullptr;
}

void DemoTextureWriter::AddGlobalPack(ChunkWriter& out, const std::vector<File>& files)
{
    const File* global = Find(files, "GLOBAL/GLOBALB.BUN");
    if (global == nullptr) return;
    TexturePackWriter pack("GLOBAL\\GLOBALB.BUN");
    for (const TextureSource& t : global->Textures) pack.Add(t);
    pack.Write(out, TextureDataPlace::Inside);
}
