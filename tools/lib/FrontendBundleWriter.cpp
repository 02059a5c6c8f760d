// The front end's first bundle from its package sources: see FrontendBundleWriter.h.
#include "lib/FrontendBundleWriter.h"
#include "lib/InGameScreenWriter.h"

#include "lib/GlyphFontWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/FEPackageData.h"
#include "frontend/feng/FEHash.h"
#include "lib/BundleWriter.h"
#include "lib/InGameScreenWriter.h"
#include "lib/LZWriter.h"

namespace FrontendBundleWriter {

namespace {
// Turns the text sources of a folder under frontend into package chunks of a bundle.
// ReadPackageSources hands each .txt file to ParsePackageSource and each .json file to
// InGameScreenWriter, and AddPackages lays the results out with fng::WritePackage and adds them to
// the BundleWriter, behind a name hash and an LZ container where the source is marked compressed.
// Objects of the text form start in MadeObject, and ReadPlace then edits the data block it filled.
// WriteFrontendBundle runs the steps in order, font first, and stops at the first that fails.
constexpr unsigned long kMovieResource = 4;

// An object's name, or for a name written "0x..." its hash alone.
fng::Object MadeObject(unsigned long type, const std::string& name)
{
    fng::Object o;
    o.type = type;
    // At least one character must follow the prefix, so a bare "0x" stays an ordinary name. "0x1A"
    // leaves the name empty and sets nameHash to 26.
    if (name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) {
        o.nameHash = std::strtoul(name.c_str(), nullptr, 16);
    } else {
        o.name = name;
    }
    // Every object gets a data block of full white at scale 1, so ReadPlace can count on o.data
    // being large enough to copy from.
    FEObjData data;
    data.Col = FEColor(255, 255, 255, 255);
    data.Size = FEVector3(1.0f, 1.0f, 1.0f);
    o.data.resize(sizeof(data) / sizeof(unsigned long));
    std::memcpy(o.data.data(), &data, sizeof(data));
    return o;
}
// An image's or movie's optional place after its words: "at X Y Z" (the
// engine draws only what lies in front, at a depth above 0). False for words
// that are not a place.
bool ReadPlace(std::istringstream& words, fng::Object& o)
{
    std::string at;
    // With no word left the object keeps the position MadeObject gave it, which is not an error.
    if (!(words >> at)) return true;
    FEVector3 pos;
    if (at != "at" || !(words >> pos.x >> pos.y >> pos.z)) return false;
    // The block is kept as bare words, so it is copied out, given its new position and copied
    // back; colour and size survive.
    FEObjData data;
    std::memcpy(static_cast<void*>(&data), o.data.data(), sizeof(data));
    data.Pos = pos;
    std::memcpy(o.data.data(), &data, sizeof(data));
    return true;
}
}  // namespace

bool ParsePackageSource(const std::string& text, PackageSource& out, std::string& error)
{
    out = PackageSource();
    // A package starts with a default name. Clearing it lets the check after the loop notice a
    // source without a "package" line.
    out.package.name.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string keyword, name;
        words >> keyword;
        if (keyword.empty() || keyword[0] == '#') continue;
        // "compressed" and "leaves" take no argument, so they are handled before the test that
        // demands a name.
        if (keyword == "compressed") {
            out.compressed = true;
            continue;
        }
        if (keyword == "leaves") {
            // This assigns the whole list while "answers" appends to it, so "answers" lines belong
            // after "leaves".
            out.package.responses = fng::ExitOnLeave();
            continue;
        }
        words >> name;
        if (name.empty()) {
            error = "line " + std::to_string(number) + ": \"" + keyword + "\" needs a name";
            return false;
        }
        if (keyword == "package") {
            out.package.name = name;
        } else if (keyword == "answers") {
            out.package.responses.push_back(fng::Answer(name));
        } else if (keyword == "image" || keyword == "movie") {
            fng::Object o = MadeObject(keyword == "image" ? FE_Image : FE_Movie, name);
            if (keyword == "movie") {
                std::string file;
                words >> file;
                if (file.empty()) {
                    error = "line " + std::to_string(number) + ": \"movie\" needs the name of its movie";
                    return false;
                }
                // The object refers to its movie by position in the resource list, so the index is
                // taken before the push: the first movie gets 0, the second 1.
                o.resource = static_cast<unsigned long>(out.package.resources.size());
                out.package.resources.push_back(fng::Resource{o.resource, file, kMovieResource});
            }
            if (!ReadPlace(words, o)) {
                error = "line " + std::to_string(number) + ": a place is \"at X Y Z\"";
                return false;
            }
            out.package.objects.push_back(o);
        } else if (keyword == "string") {
            fng::Object o = MadeObject(FE_String, name);
            std::string rest;
            // The text is the rest of the line with its inner spaces; only the blanks before it
            // are skipped. It may be empty.
            std::getline(words >> std::ws, rest);
            // Each byte becomes one 16-bit unit with no decoding, so string texts are to be plain
            // ASCII.
            o.text.assign(rest.begin(), rest.end());
            out.package.objects.push_back(o);
        } else {
            error = "line " + std::to_string(number) + ": unknown \"" + keyword + "\"";
            return false;
        }
    }
    if (out.package.name.empty()) {
        error = "no package name";
        return false;
    }
    return true;
}

bool ReadPackageSources(const std::string& srcDir, std::vector<PackageSource>& out, const char* folder)
{
    out.clear();
    const std::filesystem::path dir = std::filesystem::path(srcDir) / "frontend" / folder;
    std::error_code ec;
    // A missing folder counts as having no sources: the list stays empty and the call succeeds.
    if (!std::filesystem::is_directory(dir, ec)) return true;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".txt" || entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no defined order; sorting keeps the order of the chunks the same
    // from run to run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        PackageSource source;
        std::string error, bundle;
        // A screen of groups and scripts is written in the in-race screens' JSON form.
        const bool parsed = file.extension() == ".json"
                                ? InGameScreenWriter::ParseScreenPackage(text.str(), source.package, bundle, error)
                                : ParsePackageSource(text.str(), source, error);
        // The first bad file ends the whole read, with the sources before it still in `out`.
        if (!in || !parsed) {
            std::fprintf(stderr, "%s: %s\n", file.string().c_str(), error.c_str());
            return false;
        }
        out.push_back(source);
    }
    return true;
}

fng::Bytes CompressedPackagePayload(const PackageSource& source)
{
    const fng::Bytes image = fng::WritePackage(source.package);
    const unsigned int hash = FEHashUpper(fng::FileName(source.package).c_str());
    fng::Bytes payload;
    // The hash goes in low byte first: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) payload.push_back(static_cast<unsigned char>(hash >> (8 * i)));
    const std::vector<unsigned char> container = LZWriteContainer(LZFormat::Best, image.data(), image.size());
    payload.insert(payload.end(), container.begin(), container.end());
    return payload;
}

namespace {
bool AddPackages(BundleWriter& bundle, const std::string& srcDir, const char* folder)
{
    std::vector<PackageSource> sources;
    // All sources are read before the first chunk is added, so a bad source leaves the bundle as
    // it was.
    if (!ReadPackageSources(srcDir, sources, folder)) return false;
    for (const PackageSource& source : sources) {
        const fng::Bytes payload = source.compressed ? CompressedPackagePayload(source) : fng::WritePackage(source.package);
        bundle.AddChunk(source.compressed ? kFEngCompressedPackageChunk : kFEngPackageChunk, payload.data(), payload.size());
    }
    return true;
}
}  // namespace

bool AddDemoFont(BundleWriter& bundle, const std::string& srcDir)
{
    const GlyphFontWriter::FontSource demoFont = GlyphFontWriter::DemoFont(srcDir);
    if (demoFont.glyphs.empty()) return false;  // its source says why
    const std::vector<unsigned char> font = GlyphFontWriter::FontChunkPayload(demoFont);
    // The padding has to come directly before the font chunk, as it settles where the font's data
    // starts.
    bundle.AddPaddingChunk(16);
    bundle.AddChunk(kFontChunkId, font.data(), font.size());
    return true;
}

bool WriteFrontendBundle(const std::string& path, const std::string& srcDir)
{
    BundleWriter bundle;
    // The && chain fixes the order of the chunks and leaves the file unwritten when an earlier
    // step fails.
    return AddDemoFont(bundle, srcDir) && AddPackages(bundle, srcDir, "packages") &&
           InGameScreenWriter::AddStartupScreens(bundle, srcDir, "FRONTEND/FRONTB1.BUN") && bundle.WriteBundle(path.c_str());
}

bool AddGlobalPackages(BundleWriter& bundle, const std::string& srcDir) { return AddPackages(bundle, srcDir, "global"); }

}  // namespace FrontendBundleWriter
