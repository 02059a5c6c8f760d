/*
 * Turns JSON movie descriptions into the source structures the movie and shape writers take, and
 * drives those writers over a folder of such files. The small FytSrc readers each convert one JSON
 * value and report trouble by throwing; FytReadMovieSource calls them for frames and characters
 * and turns the exceptions into a false return with a message. FytBuildDemoMovies then reads each
 * source, writes its images and stops at the first failure. Sprites and the movie itself share the
 * same frame and control readers.
 */
#include "lib/FytMovieSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <algorithm>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Carries a message of our own from any reader up to the catch in FytReadMovieSource, next to the
// JSON library's own exceptions.
struct FytSrcError {
    std::string what;
};

[[noreturn]] void FytSrcBad(const std::string& what) { throw FytSrcError{what}; }

uint32_t FytSrcColour(const json& v)
{
    // Base 0 lets the prefix choose the number system: "0x10" gives 16, "16" gives 16 and "010" is
    // octal 8. JSON has no hexadecimal numbers, hence the text form.
    if (v.is_string()) return static_cast<uint32_t>(std::stoul(v.get<std::string>(), nullptr, 0));
    return v.get<uint32_t>();
}

FytRect FytSrcRect(const json& v)
{
    if (!v.is_array() || v.size() != 4) FytSrcBad("a rectangle is [left, top, right, bottom]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

FytMatrix FytSrcMatrix(const json& v)
{
    if (!v.is_array() || v.size() != 6) FytSrcBad("a matrix is [a, b, c, d, tx, ty]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>(), v[4].get<float>(),
            v[5].get<float>()};
}

// Code as one text or as an array of lines.
std::string FytSrcCode(const json& v)
{
    if (v.is_string()) return v.get<std::string>();
    if (!v.is_array()) FytSrcBad("code is a text or an array of lines");
    std::string text;
    // Each line gets its own newline, as the assembler takes one instruction a line.
    for (const json& line : v) text += line.get<std::string>() + "\n";
    return text;
}

std::optional<std::string> FytSrcOptText(const json& o, const char* key)
{
    // A missing key and an explicit null both mean absent, while an empty text counts as present.
    // For a placed object's name that difference decides whether the Name flag is set.
    if (!o.contains(key) || o[key].is_null()) return std::nullopt;
    return o[key].get<std::string>();
}

std::vector<FytSourceFrame> FytSrcFrames(const json& v);

FytSourceControl FytSrcControl(const json& c)
{
    static const std::map<std::string, int32_t> types = {
        {"DoAction", FytControlType_DoAction},         {"FrameLabel", FytControlType_FrameLabel},
        {"PlaceObject2", FytControlType_PlaceObject2}, {"RemoveObject2", FytControlType_RemoveObject2},
        {"BackgroundColour", FytControlType_BackgroundColour}, {"StartSound", FytControlType_StartSound},
        {"StartSoundStream", FytControlType_StartSoundStream}, {"DoInitAction", FytControlType_DoInitAction},
        {"PlaceObject3", FytControlType_PlaceObject3}};
    // A missing type is looked up as an empty text, which is not in the table, so it ends in the
    // same error as a misspelt one.
    const auto t = types.find(c.value("type", std::string()));
    if (t == types.end()) FytSrcBad("unknown control type '" + c.value("type", std::string()) + "'");
    FytSourceControl out;
    out.type = t->second;
    switch (out.type) {
    case FytControlType_DoAction: out.code = FytSrcCode(c.at("code")); break;
    case FytControlType_DoInitAction:
        out.spriteId = c.at("sprite").get<int32_t>();
        out.code = FytSrcCode(c.at("code"));
        break;
    case FytControlType_FrameLabel: out.label = c.at("label").get<std::string>(); break;
    case FytControlType_RemoveObject2: out.value = c.at("depth").get<int32_t>(); break;
    case FytControlType_BackgroundColour: out.value = static_cast<int32_t>(FytSrcColour(c.at("colour"))); break;
    case FytControlType_StartSound:
    case FytControlType_StartSoundStream: out.value = c.at("sound").get<int32_t>(); break;
    // Only PlaceObject2 and PlaceObject3 reach this case, since the other types in the table have
    // their own. The flags are gathered from the keys present: a control with "move" true and a
    // "matrix" gets Move and Matrix, and one with just a "character" gets Character alone.
    default: {
        out.depth = c.at("depth").get<int32_t>();
        uint32_t flags = c.value("move", false) ? FytPlaceObjectFlags_Move : 0;
        if (c.contains("character")) {
            out.characterId = c["character"].get<int32_t>();
            flags |= FytPlaceObjectFlags_Character;
        }
        if (c.contains("matrix")) {
            out.matrix = FytSrcMatrix(c["matrix"]);
            flags |= FytPlaceObjectFlags_Matrix;
        }
        out.name = FytSrcOptText(c, "name");
        if (out.name) flags |= FytPlaceObjectFlags_Name;
        // Both stay -1 when the source leaves them out, and neither adds a bit to the flags
        // gathered here.
        out.clipDepth = c.value("clipDepth", -1);
        out.blendMode = c.value("blendMode", -1);
        if (c.contains("events")) {
            // Engaged before the loop, so an empty "events" array still gives a present, empty
            // list along with the Actions flag.
            out.events.emplace();
            for (const json& e : c["events"])
                out.events->push_back({e.at("triggers").get<uint32_t>(), e.value("key", 0), FytSrcCode(e.at("code"))});
            flags |= FytPlaceObjectFlags_Actions;
        }
        // A "flags" key replaces the gathered set outright instead of adding to it, so a source
        // that gives it must spell out every bit it wants.
        out.flags = c.value("flags", flags);
        break;
    }
    }
    return out;
}

// Every frame must have a "controls" array, even an empty one, because at() throws when the key is
// missing. Frames and controls keep their source order.
std::vector<FytSourceFrame> FytSrcFrames(const json& v)
{
    std::vector<FytSourceFrame> frames;
    for (const json& f : v) {
        FytSourceFrame frame;
        for (const json& c : f.at("controls")) frame.controls.push_back(FytSrcControl(c));
        frames.push_back(frame);
    }
    return frames;
}

FytSourceCharacter FytSrcCharacter(const json& c)
{
    static const std::map<std::string, int32_t> kinds = {
        {"shape", FytCharacterType_Shape}, {"text", FytCharacterType_Text},     {"font", FytCharacterType_Font},
        {"button", FytCharacterType_Button}, {"sprite", FytCharacterType_Sprite}, {"sound", FytCharacterType_Sound},
        {"bitmap", FytCharacterType_Bitmap}, {"morph", FytCharacterType_Morph}, {"statictext", FytCharacterType_StaticText}};
    const auto k = kinds.find(c.value("kind", std::string()));
    if (k == kinds.end()) FytSrcBad("unknown character kind '" + c.value("kind", std::string()) + "'");
    FytSourceCharacter out;
    out.type = k->second;
    if (c.contains("bounds")) out.bounds = FytSrcRect(c["bounds"]);
    switch (out.type) {
    // Bits of the text ID outside the mask are dropped without an error.
    case FytCharacterType_Shape: out.flags = c.value("textID", uint16_t(0)) & FytCharacter::kShapeTextIDMask; break;
    case FytCharacterType_Text:
        out.fontId = c.at("font").get<int32_t>();
        out.alignment = c.value("align", 0);
        if (c.contains("colour")) out.colour = FytSrcColour(c["colour"]);
        out.fontHeight = c.value("height", 12.0f);
        out.readOnly = c.value("readOnly", false);
        out.multiLine = c.value("multiLine", false);
        out.wordWrap = c.value("wordWrap", false);
        out.initialText = FytSrcOptText(c, "text");
        out.variable = FytSrcOptText(c, "variable");
        break;
    case FytCharacterType_Font:
        out.fontName = FytSrcOptText(c, "name");
        out.glyphs = c.value("glyphs", std::vector<int32_t>());
        break;
    case FytCharacterType_Button: {
        static const std::map<std::string, uint32_t> states = {{"up", FytCharacterButtonRecordState_Up},
                                                               {"over", FytCharacterButtonRecordState_Over},
                                                               {"down", FytCharacterButtonRecordState_Down},
                                                               {"hit", FytCharacterButtonRecordState_HitTest}};
        out.isMenu = c.value("menu", false);
        if (c.contains("hitBounds")) out.hitBounds = FytSrcRect(c["hitBounds"]);
        out.hitVertices = c.value("hitVertices", std::vector<float>());
        out.hitTriangles = c.value("hitTriangles", std::vector<int16_t>());
        // The fallback empty array makes a missing "records" key the same as an empty list.
        for (const json& r : c.value("records", json::array())) {
            FytSourceButtonRecord rec;
            for (const json& s : r.at("states")) {
                const auto it = states.find(s.get<std::string>());
                if (it == states.end()) FytSrcBad("unknown button state '" + s.get<std::string>() + "'");
                // States accumulate, so ["up", "over"] makes one record carrying both bits. A
                // record must have the "states" key, but an empty list leaves it with no bits
                // added.
                rec.states |= it->second;
            }
            rec.characterId = r.at("character").get<int32_t>();
            rec.layer = r.value("layer", 0);
            if (r.contains("matrix")) rec.matrix = FytSrcMatrix(r["matrix"]);
            out.records.push_back(rec);
        }
        for (const json& b : c.value("conditions", json::array()))
            out.conditions.push_back({b.at("conditions").get<uint32_t>(), FytSrcCode(b.at("code"))});
        // Needs at least four entries, one per array slot; a shorter list throws and fails the
        // whole movie.
        if (c.contains("sounds")) out.sounds = c["sounds"].get<std::array<int32_t, 4>>();
        break;
    }
    case FytCharacterType_Sprite: out.frames = FytSrcFrames(c.value("frames", json::array())); break;
    case FytCharacterType_Morph:
        out.start = c.at("start").get<int32_t>();
        out.end = c.at("end").get<int32_t>();
        break;
    case FytCharacterType_StaticText:
        if (c.contains("matrix")) out.matrix = FytSrcMatrix(c["matrix"]);
        for (const json& r : c.value("records", json::array())) {
            FytSourceStaticRecord rec;
            rec.fontId = r.at("font").get<int32_t>();
            rec.xOffset = r.value("x", 0.0f);
            rec.yOffset = r.value("y", 0.0f);
            rec.scale = r.value("scale", 1.0f);
            // Each glyph is a pair of 16-bit numbers, and at() makes a pair with a missing half an
            // error.
            for (const json& g : r.value("glyphs", json::array()))
                rec.glyphs.push_back({g.at(0).get<int16_t>(), g.at(1).get<int16_t>()});
            out.textRecords.push_back(rec);
        }
        break;
    // Sound and bitmap characters have nothing to read beyond their type and optional bounds.
    default: break;
    }
    return out;
}

// Leaves numPrims at -1, so FytWriteGeo works the count out from the vertices. A "rect" supplies
// 12 floats, which are two triangles.
FytGeoSourceElement FytSrcGeoElement(const json& e)
{
    static const std::map<std::string, int32_t> types = {{"none", eFytRenderType_None},
                                                         {"line", eFytRenderType_Line},
                                                         {"solid", eFytRenderType_Solid},
                                                         {"textureClapped", eFytRenderType_TextureClapped},
                                                         {"textureWrapped", eFytRenderType_TextureWrapped}};
    const auto t = types.find(e.value("type", std::string("solid")));
    if (t == types.end()) FytSrcBad("unknown element type '" + e.value("type", std::string()) + "'");
    FytGeoSourceElement out;
    out.renderType = t->second;
    if (e.contains("colour")) {
        const auto c = e["colour"].get<std::vector<float>>();
        if (c.size() != 4) FytSrcBad("an element colour is [red, green, blue, alpha]");
        for (int i = 0; i < 4; ++i) out.color[i] = c[i];
    }
    out.id = e.value("id", 0u);
    if (e.contains("matrix")) out.matrix = FytSrcMatrix(e["matrix"]);
    if (e.contains("rect")) {
        const FytRect r = FytSrcRect(e["rect"]);
        out.vertices = FytGeoRectTriangles(r.fLeft, r.fTop, r.fRight, r.fBottom);
    }
    // Read after "rect", so explicit vertices replace the rectangle's when an element gives both.
    if (e.contains("vertices")) out.vertices = e["vertices"].get<std::vector<float>>();
    if (out.vertices.size() % 2 != 0) FytSrcBad("element vertices are x, y pairs");
    return out;
}

}  // namespace

// With no shape list to fill, "elements" keys are not parsed at all, so a mistake inside them goes
// unreported through this overload.
bool FytReadMovieSource(const std::string& jsonText, FytSourceMovie* out, std::string* error)
{
    return FytReadMovieSource(jsonText, out, nullptr, error);
}

// Everything is built in locals and copied out only after the last key has been read, so when a
// reader throws, *out and *shapes keep what they held. The error text is written only on failure.
bool FytReadMovieSource(const std::string& jsonText, FytSourceMovie* out, std::vector<FytGeoSourceShape>* shapes,
                        std::string* error)
{
    try {
        const json doc = json::parse(jsonText);
        FytSourceMovie movie;
        std::vector<FytGeoSourceShape> geo;
        movie.width = doc.value("width", 640u);
        movie.height = doc.value("height", 480u);
        movie.millisecondsPerFrame = doc.value("millisecondsPerFrame", 33u);
        movie.frames = FytSrcFrames(doc.value("frames", json::array()));
        // Characters are stored at the index equal to their id. Ids start at 1, so slot 0 stays a
        // default character.
        movie.characters.resize(1);
        for (const json& c : doc.value("characters", json::array())) {
            const int id = c.at("id").get<int>();
            // Checked before the resize below, which would otherwise take a negative or huge id as
            // a size.
            if (id < 1 || id > 4096) FytSrcBad("character id " + std::to_string(id) + " is outside 1 to 4096");
            // Ids may come in any order and leave gaps: id 5 given first makes six slots, and
            // those not filled later keep their default type.
            if (static_cast<std::size_t>(id) >= movie.characters.size()) movie.characters.resize(id + 1);
            // A non-zero type marks a slot as taken, which is how a repeated id is told from a
            // gap.
            if (movie.characters[id].type != 0) FytSrcBad("character id " + std::to_string(id) + " is given twice");
            movie.characters[id] = FytSrcCharacter(c);
            // Any kind of character may carry elements. The shape takes the character's id, which
            // is what ties the shape file to the movie.
            if (shapes != nullptr && c.contains("elements")) {
                FytGeoSourceShape shape;
                shape.id = id;
                for (const json& e : c["elements"]) shape.elements.push_back(FytSrcGeoElement(e));
                geo.push_back(shape);
            }
        }
        for (const json& i : doc.value("imports", json::array()))
            movie.imports.push_back({i.at("file").get<std::string>(), i.at("name").get<std::string>(), i.at("id").get<int32_t>()});
        for (const json& e : doc.value("exports", json::array()))
            movie.exports.push_back({e.at("name").get<std::string>(), e.at("id").get<int32_t>()});
        *out = movie;
        if (shapes != nullptr) *shapes = geo;
        return true;
    } catch (const FytSrcError& e) {
        *error = e.what;
    } catch (const json::exception& e) {
        *error = e.what();
    }
    return false;
}

namespace {

bool FytSrcWriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::error_code ec;
    // The result is not looked at here, because a folder that could not be made shows up as a
    // failed open in the check below.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) return true;
    std::fprintf(stderr, "ui movie: cannot write '%s'\n", path.c_str());
    return false;
}

}  // namespace

// Returns false at the first source that cannot be read, assembled or written; files already
// written for earlier sources stay on disc.
bool FytBuildDemoMovies(const std::string& srcDir, const std::string& discDir)
{
    const fs::path in = fs::path(srcDir) / "frontend" / "ui";
    const fs::path outDir = fs::path(discDir) / "FRONTEND" / "FytScreens";
    std::error_code ec;
    fs::create_directories(outDir, ec);
    std::vector<fs::path> sources;
    // A source folder that cannot be opened gives an end iterator, so nothing is found and the
    // function returns true without writing a movie.
    for (const auto& entry : fs::recursive_directory_iterator(in, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") sources.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of work, and so which failure is met
    // first, repeatable.
    std::sort(sources.begin(), sources.end());
    for (const fs::path& src : sources) {
        std::ifstream file(src);
        std::stringstream text;
        text << file.rdbuf();
        FytSourceMovie movie;
        std::vector<FytGeoSourceShape> shapes;
        FytMovieImages images;
        std::string error;
        // The writer runs only if the reader succeeded, so the message printed comes from
        // whichever of the two failed.
        if (!FytReadMovieSource(text.str(), &movie, &shapes, &error) || !FytWriteMovie(movie, &images, &error)) {
            std::fprintf(stderr, "ui movie: '%s': %s\n", src.c_str(), error.c_str());
            return false;
        }
        // A movie's disc name is its path below the sources, without ".json".
        const fs::path name = fs::relative(src, in).replace_extension();
        // A source "menu/title.json" below the input folder becomes "menu/title" here, and its
        // image goes to "menu/title.fyt" below FytScreens. The endings are appended as text, so a
        // dot inside the name survives: "a.b.json" gives "a.b.fyt".
        const fs::path base = outDir / name;
        if (!FytSrcWriteFile(base.string() + ".fyt", images.image) ||
            !FytSrcWriteFile(base.string() + ".const", images.constFile))
            return false;
        // A movie with no character carrying "elements" gets no shape file.
        if (!shapes.empty() && !FytSrcWriteFile(base.string() + ".geo", FytWriteGeo(shapes))) return false;
    }
    return true;
}
