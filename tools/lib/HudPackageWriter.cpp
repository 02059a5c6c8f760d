// The HUD's packaged screens and textures: see HudPackageWriter.h.
#include "lib/HudPackageWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "core/hash/bStringHash.h"
#include "frontend/FEPackageData.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEKeyTrack.h"
#include "frontend/fonts/FontMetrics.h"
#include "lib/BundleWriter.h"
#include "lib/DemoTextureWriter.h"
#include "lib/FrontendBundleWriter.h"
#include "lib/JsonSources.h"
#include "lib/LoopMapWriter.h"
#include "lib/TexturePackWriter.h"

namespace HudPackageWriter {

namespace {
using Json = nlohmann::json;

constexpr unsigned long kTextureResource = 1;
constexpr unsigned long kFontResource = 2;
// An object's text shown as set by code, as the game's strings are.
constexpr unsigned long kStringTextAsSet = 0x2;
constexpr unsigned long kStringRoom = 96;

struct Builder {
    fng::Package package;
    unsigned long nextGuid = 1;
    unsigned long fontResource = FENoResource;
    std::string error;

    unsigned long TextureResource(const std::string& name)
    {
        const std::string file = name + ".tga";
        for (size_t i = 0; i < package.resources.size(); ++i)
            if (package.resources[i].file == file) return static_cast<unsigned long>(i);
        package.resources.push_back(fng::Resource{FEHashUpper(file.c_str()), file, kTextureResource});
        return static_cast<unsigned long>(package.resources.size() - 1);
    }

    bool Fail(const std::string& what)
    {
        error = what;
        return false;
    }

    // The time of key i of `count` spread evenly over the length.
    static long KeyTime(long length, size_t i, size_t count)
    {
        const size_t steps = count > 1 ? count - 1 : 1;
        return static_cast<long>(static_cast<long long>(length) * static_cast<long long>(i) / static_cast<long long>(steps));
    }

    bool Script(const Json& j, const FEColor& colour, const FEVector3& at, fng::Script& out)
    {
        const std::string name = j.is_string() ? j.get<std::string>() : j.at("name").get<std::string>();
        if (name.empty()) return Fail("a script without a name");
        if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
            out.name = name;
            out.id = std::strtoul(name.c_str() + 2, nullptr, 16);
        } else {
            out.name = name;
        }
        if (!j.is_object()) return true;
        out.length = j.value("length", 0L);
        if (out.length < 0) return Fail("script " + name + " has a negative length");
        if (j.contains("chain")) out.chainTo = FEHashUpper(j.at("chain").get<std::string>().c_str());
        if (j.value("loop", false)) out.flags |= FEScript_Loop;
        // The colour track comes first: the engine animates an invisible
        // object's colour from the script's first track alone, so a fade-in
        // that moves would otherwise never show.
        if (j.contains("alpha") && !Alpha(j.at("alpha"), colour, out)) return false;
        return !j.contains("offset") || Offset(j.at("offset"), at, out);
    }

    // One alpha, or several spread evenly over the script's length.
    bool Alpha(const Json& alpha, const FEColor& colour, fng::Script& out)
    {
        const std::string& name = out.name;
        std::vector<long> alphas;
        if (alpha.is_array()) {
            for (const Json& a : alpha) alphas.push_back(a.get<long>());
        } else {
            alphas.push_back(alpha.get<long>());
        }
        if (alphas.empty()) return Fail("script " + name + " has no alpha");
        for (long a : alphas)
            if (a < 0 || a > 255) return Fail("script " + name + " has an alpha outside 0 to 255");
        fng::Track track;
        track.paramType = PT_Color;
        // Linear keys add to the base, as the engine plays them.
        track.interpType = FEInterp_Linear;
        track.offset = FETrackOffsets[FETrack_Color];
        track.length = static_cast<unsigned long>(out.length);
        track.keys.push_back({0, fng::WordsOf(FEColor(colour.r, colour.g, colour.b, alphas[0]))});
        for (size_t i = 0; i < alphas.size(); ++i)
            track.keys.push_back({KeyTime(out.length, i, alphas.size()), fng::WordsOf(FEColor(0, 0, 0, alphas[i] - alphas[0]))});
        out.tracks.push_back(track);
        return true;
    }

    // A move from the object's place: one offset, or several spread over the script.
    bool Offset(const Json& j, const FEVector3& at, fng::Script& out)
    {
        std::vector<Json> offsets;
        if (j.is_array() && !j.empty() && j.at(0).is_array())
            offsets.assign(j.begin(), j.end());
        else
            offsets.push_back(j);
        fng::Track track;
        track.paramType = PT_Vector3;
        track.interpType = FEInterp_Linear;
        track.offset = FETrackOffsets[FETrack_Position];
        track.length = static_cast<unsigned long>(out.length);
        for (const Json& o : offsets)
            if (!o.is_array() || o.size() != 2) return Fail("script " + out.name + " has a bad offset");
        const float x0 = offsets[0].at(0).get<float>(), y0 = offsets[0].at(1).get<float>();
        track.keys.push_back({0, fng::WordsOf(FEVector3(at.x + x0, at.y + y0, at.z))});
        for (size_t i = 0; i < offsets.size(); ++i) {
            const float dx = offsets[i].at(0).get<float>() - x0, dy = offsets[i].at(1).get<float>() - y0;
            track.keys.push_back({KeyTime(out.length, i, offsets.size()), fng::WordsOf(FEVector3(dx, dy, 0.0f))});
        }
        out.tracks.push_back(track);
        return true;
    }

    bool Object(const Json& j, unsigned long parent)
    {
        static const struct {
            const char* key;
            unsigned long type;
        } kKinds[] = {{"group", FE_Group}, {"image", FE_Image}, {"multiimage", FE_MultiImage}, {"string", FE_String}};
        fng::Object o;
        bool known = false;
        for (const auto& kind : kKinds) {
            if (!j.contains(kind.key)) continue;
            o.type = kind.type;
            o.name = j.at(kind.key).get<std::string>();
            known = true;
        }
        if (!known || o.name.empty()) return Fail("an object of no known kind or without a name");
        o.guid = nextGuid++;
        o.parent = parent;

        FEColor colour(255, 255, 255, 255);
        if (j.contains("colour")) {
            const Json& c = j.at("colour");
            colour = FEColor(c.at(0).get<long>(), c.at(1).get<long>(), c.at(2).get<long>(), c.at(3).get<long>());
        }
        const float x = j.contains("at") ? j.at("at").at(0).get<float>() : 0.0f;
        const float y = j.contains("at") ? j.at("at").at(1).get<float>() : 0.0f;
        const float w = j.contains("size") ? j.at("size").at(0).get<float>() : 1.0f;
        const float h = j.contains("size") ? j.at("size").at(1).get<float>() : 1.0f;
        // Only objects in front of the eye are drawn; a child's depth adds to its group's.
        const float z = j.value("z", parent == 0 ? 1.0f : 0.0f);
        if (o.type == FE_Image || o.type == FE_MultiImage) {
            FEMultiImageData data{};
            data.Col = colour;
            data.Pos = FEVector3(x, y, z);
            data.Size = FEVector3(w, h, 1.0f);
            data.LowerRight = FEVector2(1.0f, 1.0f);
            for (int i = 0; i < 3; ++i) data.BottomRightUV[i] = FEVector2(1.0f, 1.0f);
            if (o.type == FE_Image) {
                const FEImageData image = data;
                o.data = fng::WordsOf(image);
            } else {
                o.data = fng::WordsOf(data);
            }
            if (j.contains("texture")) o.resource = TextureResource(j.at("texture").get<std::string>());
            // A layered image is drawn through its mask texture.
            if (o.type == FE_MultiImage && j.contains("mask"))
                o.layerTextures[0] = bStringHash(j.at("mask").get<std::string>().c_str());
        } else {
            FEObjData data{};
            data.Col = colour;
            data.Pos = FEVector3(x, y, z);
            data.Size = FEVector3(w, h, 1.0f);
            o.data = fng::WordsOf(data);
        }
        if (o.type == FE_String) {
            const std::string text = j.value("text", std::string());
            o.text.assign(text.begin(), text.end());
            // Code prints into every HUD text: room for the longest message.
            o.textRoom = j.value("room", kStringRoom);
            o.flags |= kStringTextAsSet;
            if (j.value("centred", false)) o.format |= kFormatCentreX;
            if (j.contains("width")) {
                o.maxWidth = j.at("width").get<unsigned long>();
                o.format |= kFormatWordWrap;
            }
            o.resource = fontResource;
        }
        if (j.value("hidden", false)) o.flags |= FF_Hidden;
        if (j.value("button", false)) o.flags |= FF_Button;

        bool hasInit = false;
        if (j.contains("scripts")) {
            for (const Json& sj : j.at("scripts")) {
                fng::Script s;
                if (!Script(sj, colour, FEVector3(x, y, z), s)) return false;
                hasInit = hasInit || s.name == "Init";
                o.scripts.push_back(s);
            }
        }
        if (!hasInit) o.scripts.insert(o.scripts.begin(), fng::Script{});
        package.objects.push_back(o);
        const unsigned long guid = o.guid;
        if (!j.contains("children")) return true;
        if (o.type != FE_Group) return Fail(o.name + " has children but is no group");
        for (const Json& child : j.at("children"))
            if (!Object(child, guid)) return false;
        return true;
    }
};
}  // namespace

bool ParseHudPackage(const std::string& json, fng::Package& out, std::string& error)
{
    const Json j = Json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    Builder b;
    try {
        b.package.name = j.at("package").get<std::string>();
        if (j.contains("font")) {
            const std::string font = j.at("font").get<std::string>() + ".fnt";
            b.package.resources.push_back(fng::Resource{FEHashUpper(font.c_str()), font, kFontResource});
            b.fontResource = 0;
        }
        if (j.value("leaves", false)) b.package.responses = fng::ExitOnLeave();
        if (j.contains("answers"))
            for (const Json& message : j.at("answers")) b.package.responses.push_back(fng::Answer(message.get<std::string>()));
        for (const Json& o : j.at("objects"))
            if (!b.Object(o, 0)) {
                error = b.error;
                return false;
            }
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
    out = std::move(b.package);
    return true;
}

namespace {

constexpr const char* kMinimapPrefix = "MINI_MAP";
constexpr int kMinimapTexels = 128;

void ScalePair(Json& pair, float k)
{
    for (int axis = 0; axis < 2; ++axis) pair[axis] = pair[axis].get<float>() * k;
}

// An object shrunk by `k` about its own place: its size (a text's too, which
// is drawn at its size), its moves, and its children's places and sizes.
void ShrinkAboutItsPlace(Json& object, float k)
{
    if (object.contains("size"))
        ScalePair(object.at("size"), k);
    else if (object.contains("string"))
        object["size"] = Json::array({k, k});
    if (object.contains("scripts"))
        for (Json& script : object.at("scripts")) {
            if (!script.contains("offset")) continue;
            Json& offset = script.at("offset");
            if (!offset.empty() && offset.at(0).is_array())
                for (Json& key : offset) ScalePair(key, k);
            else
                ScalePair(offset, k);
        }
    if (object.contains("children"))
        for (Json& child : object.at("children")) {
            if (child.contains("at")) ScalePair(child.at("at"), k);
            ShrinkAboutItsPlace(child, k);
        }
}

// A split-screen layout's source names the package it is drawn from
// ("from") and where its view lies ("view": "offset" of the view's centre
// from the screen's, "scale" of the view to the screen). The one-player HUD
// fills the TV's safe frame; a view's HUD fills the part of the view that
// lies both inside the safe frame and inside the view's own middle 90 %, so
// that it keeps off the TV's edges and off the line between the views. Each
// outermost placed object is mapped from the one frame to the other and
// shrinks as the frame's shorter side does; what lies inside it keeps its
// place relative to it.
constexpr float kScreenHalf[2] = {320.0f, 240.0f};
constexpr float kSafeHalf[2] = {288.0f, 216.0f};

struct ViewFrame {
    float centre[2], scale[2];
};

ViewFrame FrameOf(const Json& view)
{
    ViewFrame f{};
    for (int axis = 0; axis < 2; ++axis) {
        const float c = view.at("offset")[axis].get<float>();
        const float half = view.at("scale")[axis].get<float>() * kScreenHalf[axis];
        const float inner = half * kSafeHalf[axis] / kScreenHalf[axis];
        const float lo = std::max(c - inner, -kSafeHalf[axis]), hi = std::min(c + inner, kSafeHalf[axis]);
        f.centre[axis] = (lo + hi) / 2;
        f.scale[axis] = (hi - lo) / 2 / kSafeHalf[axis];
    }
    return f;
}

void PlaceInView(Json& object, const ViewFrame& view)
{
    if (object.contains("at")) {
        Json& at = object.at("at");
        for (int axis = 0; axis < 2; ++axis) at[axis] = at[axis].get<float>() * view.scale[axis] + view.centre[axis];
        ShrinkAboutItsPlace(object, std::min(view.scale[0], view.scale[1]));
        return;
    }
    if (object.contains("children"))
        for (Json& child : object.at("children")) PlaceInView(child, view);
}

// Drops from `objects`, at any depth, those named in `names` (a layout
// without a part of the one it is drawn from: the minimap's art on the HUDs
// of the players after the first, who have no minimap).
void DropNamed(Json& objects, const Json& names)
{
    for (auto it = objects.begin(); it != objects.end();) {
        bool named = false;
        for (const char* key : {"group", "image", "multiimage", "text"})
            if (it->contains(key) && std::find(names.begin(), names.end(), it->at(key)) != names.end()) named = true;
        if (named) {
            it = objects.erase(it);
            continue;
        }
        if (it->contains("children")) DropNamed(it->at("children"), names);
        ++it;
    }
}

// Gives the objects of `objects` named in `scripts`, at any depth, the
// scripts listed there in place of their own (a view's HUD whose objects
// behave otherwise than the one-player HUD's).
void ReplaceScripts(Json& objects, const Json& scripts)
{
    for (Json& o : objects) {
        for (const char* key : {"group", "image", "multiimage", "string"})
            if (o.contains(key) && scripts.contains(o.at(key).get<std::string>()))
                o["scripts"] = scripts.at(o.at(key).get<std::string>());
        if (o.contains("children")) ReplaceScripts(o.at("children"), scripts);
    }
}

struct HudSource {
    std::filesystem::path path;
    Json json;
};

bool ReadHudSources(const std::string& srcDir, std::vector<HudSource>& sources)
{
    for (const std::filesystem::path& source : JsonSourcesIn(std::filesystem::path(srcDir) / "hud")) {
        if (source.filename() == "TEXTURES.json") continue;
        std::string text;
        Json j = ReadSourceText(source, text) ? Json::parse(text, nullptr, false) : Json();
        if (j.is_discarded() || !j.is_object()) {
            std::fprintf(stderr, "mkdisc: %s: cannot be read\n", source.c_str());
            return false;
        }
        sources.push_back({source, std::move(j)});
    }
    try {
        for (HudSource& s : sources) {
            if (!s.json.contains("from")) continue;
            const std::string from = s.json.at("from").get<std::string>();
            const HudSource* base = nullptr;
            for (const HudSource& b : sources)
                if (!b.json.contains("from") && b.json.value("package", "") == from) base = &b;
            if (base == nullptr) {
                std::fprintf(stderr, "mkdisc: %s: no package %s to draw from\n", s.path.c_str(), from.c_str());
                return false;
            }
            Json derived = base->json;
            derived["package"] = s.json.at("package");
            if (s.json.contains("without")) DropNamed(derived.at("objects"), s.json.at("without"));
            if (derived.contains("inViews")) ReplaceScripts(derived.at("objects"), derived.at("inViews"));
            const ViewFrame frame = FrameOf(s.json.at("view"));
            for (Json& o : derived.at("objects")) PlaceInView(o, frame);
            derived["players"] = s.json.at("players");
            s.json = std::move(derived);
        }
    } catch (const Json::exception& e) {
        std::fprintf(stderr, "mkdisc: the HUD's split-screen layouts: %s\n", e.what());
        return false;
    }
    return true;
}

// The HUD bundle of a count of local players: the packages whose "players"
// list holds it (the one-player layout alone when a source lists none).
bool WriteHudBundle(const std::string& srcDir, const std::vector<HudSource>& sources, int players,
                    const std::filesystem::path& path)
{
    BundleWriter bundle;
    if (!FrontendBundleWriter::AddDemoFont(bundle, srcDir)) return false;
    for (const HudSource& source : sources) {
        const Json counts = source.json.value("players", Json::array({1}));
        if (std::find(counts.begin(), counts.end(), Json(players)) == counts.end()) continue;
        std::string error;
        fng::Package package;
        if (!ParseHudPackage(source.json.dump(), package, error)) {
            std::fprintf(stderr, "mkdisc: %s: %s\n", source.path.c_str(), error.c_str());
            return false;
        }
        const fng::Bytes image = fng::WritePackage(package);
        bundle.AddChunk(kFEngPackageChunk, image.data(), image.size());
    }
    return bundle.WriteBundle(path.c_str());
}

// A disc path's name as the game asks for it ("GLOBAL\\HUDTEXRACE.BIN").
std::string GameName(const std::string& discPath)
{
    std::string name = discPath;
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

// The minimap's streamed pack of each loop track, "TRACKS/<region>/MINI_MAP.bin":
// one chop, the whole map drawn from the loop itself.
bool WriteMinimapPacks(const std::string& srcDir, const std::filesystem::path& discDir)
{
    std::vector<DemoTrackWriter::Track> tracks;
    if (!DemoTrackWriter::ReadAll(srcDir, tracks)) return false;
    for (const DemoTrackWriter::Track& track : tracks) {
        if (!track.hasLoop || track.mapWidthMetres <= 0.0f) continue;
        const std::string file = "TRACKS/" + track.region + "/" + kMinimapPrefix + ".bin";
        const std::filesystem::path path = discDir / file;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        const TextureSource chop = LoopMapWriter::LoopMapTexture(track, std::string(kMinimapPrefix) + "_CHOP0",
                                                                  kMinimapTexels, GX_TF_RGB565);
        if (ec || !ChunkWriter::WriteBytes(path.c_str(), WriteStreamingTexturePack(GameName(file), {chop})))
            return false;
    }
    return true;
}

bool WriteHudTextures(const std::string& srcDir, const std::filesystem::path& discDir)
{
    std::vector<DemoTextureWriter::File> files;
    const std::filesystem::path source = std::filesystem::path(srcDir) / "hud" / "TEXTURES.json";
    if (!std::filesystem::exists(source)) return true;
    if (!DemoTextureWriter::ReadFile(source.string(), files)) return false;
    for (const DemoTextureWriter::File& file : files) {
        const std::filesystem::path path = discDir / file.Path;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return false;
        // The HUD's own pack is loaded whole as a resource file; the minimap's is streamed.
        const bool streamed = file.Path.find("TRACKS/") == 0;
        if (streamed) {
            if (!ChunkWriter::WriteBytes(path.c_str(),
                                         WriteStreamingTexturePack(GameName(file.Path), file.Textures, file.Compressed)))
                return false;
            continue;
        }
        BundleWriter bundle;
        TexturePackWriter pack(GameName(file.Path));
        for (const TextureSource& t : file.Textures) pack.Add(t);
        pack.Write(bundle, TextureDataPlace::Inside);
        if (!bundle.WriteBundle(path.c_str())) return false;
    }
    return true;
}
}  // namespace

bool ParseHudPackages(const std::string& srcDir, std::vector<fng::Package>& out, std::string& error)
{
    std::vector<HudSource> sources;
    if (!ReadHudSources(srcDir, sources)) {
        error = "the HUD's sources cannot be read";
        return false;
    }
    for (const HudSource& source : sources) {
        fng::Package package;
        if (!ParseHudPackage(source.json.dump(), package, error)) {
            error = source.path.string() + ": " + error;
            return false;
        }
        out.push_back(std::move(package));
    }
    return true;
}

bool BuildHudFiles(const std::string& srcDir, const std::string& discDir)
{
    const std::filesystem::path global = std::filesystem::path(discDir) / "GLOBAL";
    std::error_code ec;
    std::filesystem::create_directories(global, ec);
    std::vector<HudSource> sources;
    if (ec || !ReadHudSources(srcDir, sources)) return false;
    for (int players = 1; players <= 4; ++players) {
        const std::string name = "InGameHUD" + std::to_string(players) + "P.bun";
        if (!WriteHudBundle(srcDir, sources, players, global / name)) return false;
    }
    return WriteHudTextures(srcDir, discDir) && WriteMinimapPacks(srcDir, discDir);
}

}  // namespace HudPackageWriter
