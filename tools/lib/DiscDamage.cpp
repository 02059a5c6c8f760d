// Damaged copies of a disc's files. Every place a kind can damage is found in
// the file's own structure (its chunks, the words of their payloads, its
// names and script texts); the LZ files are damaged inside their container
// and compressed again, so the damage reaches the loaders behind the decoder.
#include "lib/DiscDamage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "lib/LZWriter.h"
#include "platform/compress/LZCompress.h"

namespace fs = std::filesystem;

namespace {

const char* const kKindNames[] = {
    "emptied",        "truncated",       "random-file",   "random-bytes",  "chunk-size-huge",
    "chunk-size-neg", "chunk-size-past", "chunk-id",      "chunk-id-swap", "word-huge",
    "word-negative",  "word-ffffff",     "short-field",   "float-field",   "path-name",
    "script-loop",    "script-error",    "script-memory", "link-out",      "case-duplicate",
};
static_assert(std::size(kKindNames) == static_cast<size_t>(DamageKind::Count));

// Payload words past this many are sampled, not all taken: the headers and
// first records of a chunk are where its counts, sizes and offsets are.
constexpr size_t kHeadBytes = 256;

bool ReadFile(const fs::path& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

uint32_t Get32(const std::vector<unsigned char>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void Put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    if (at + 4 <= b.size()) std::memcpy(b.data() + at, &v, 4);
}

// A small generator of our own, so a seed gives the same bytes everywhere.
uint32_t NextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// The contents of an LZ container, or false when the bytes are none.
bool Unpack(const std::vector<unsigned char>& file, std::vector<unsigned char>& contents)
{
    if (file.size() < LZ_HEADER_SIZE) return false;
    LZHeader header = LZReadHeader(file.data());
    if (!LZValidHeader(&header) || header.UncompressedSize > 64u * 1024 * 1024) return false;
    contents.resize(header.UncompressedSize);
    const int got = LZDecompress(file.data(), static_cast<unsigned>(file.size()), contents.data(),
                                 static_cast<unsigned>(contents.size()));
    return got >= 0 && static_cast<uint32_t>(got) == header.UncompressedSize;
}

void WalkInto(const std::vector<unsigned char>& b, size_t from, size_t end, std::vector<ChunkPlace>& out, bool& whole)
{
    size_t at = from;
    while (whole && at < end) {
        if (end - at < 8) {
            whole = false;
            return;
        }
        ChunkPlace c{at, Get32(b, at), static_cast<int32_t>(Get32(b, at + 4)), false};
        c.container = (c.id & 0x80000000u) != 0;
        if (c.size < 0 || static_cast<size_t>(c.size) > end - at - 8) {
            whole = false;
            return;
        }
        out.push_back(c);
        if (c.container) WalkInto(b, at + 8, at + 8 + c.size, out, whole);
        at += 8 + static_cast<size_t>(c.size);
    }
}

// Offsets spread evenly over the candidates, at most n of them; the phase
// moves the choice so two kinds over the same candidates differ.
std::vector<size_t> Spread(const std::vector<size_t>& candidates, int n, size_t phase)
{
    std::vector<size_t> chosen;
    if (candidates.empty() || n <= 0) return chosen;
    if (candidates.size() <= static_cast<size_t>(n)) return candidates;
    const double step = static_cast<double>(candidates.size()) / n;
    for (int i = 0; i < n; ++i) {
        const size_t k = (static_cast<size_t>(i * step) + phase % static_cast<size_t>(step)) % candidates.size();
        chosen.push_back(candidates[k]);
    }
    return chosen;
}

// The data a file's variants damage: its bytes, or its LZ container's contents.
struct Target {
    std::vector<unsigned char> bytes;
    bool inner = false;
    std::vector<ChunkPlace> chunks;
};

Target ReadTarget(const fs::path& path)
{
    Target t;
    std::vector<unsigned char> file;
    if (!ReadFile(path, file)) return t;
    std::vector<unsigned char> contents;
    if (Unpack(file, contents)) {
        t.bytes = std::move(contents);
        t.inner = true;
    } else {
        t.bytes = std::move(file);
    }
    t.chunks = WalkChunks(t.bytes);
    return t;
}

// The innermost chunk holding the offset, in words.
std::string Where(const Target& t, size_t offset)
{
    const ChunkPlace* best = nullptr;
    for (const ChunkPlace& c : t.chunks)
        if (offset >= c.offset && offset < c.offset + 8 + static_cast<size_t>(c.size)) best = &c;
    char text[96];
    if (best == nullptr)
        std::snprintf(text, sizeof(text), "%s byte %zu", t.inner ? "contents" : "file", offset);
    else if (offset < best->offset + 8)
        std::snprintf(text, sizeof(text), "chunk 0x%08X header", best->id);
    else
        std::snprintf(text, sizeof(text), "chunk 0x%08X +%zu", best->id, offset - best->offset - 8);
    return text;
}

// Aligned word offsets of the data chunks' payloads (of the whole file when it
// is no chunk stream): all those of the first bytes of each, then one in
// seven, so that records of any power-of-two size are met at every field.
std::vector<size_t> WordPlaces(const Target& t)
{
    std::vector<size_t> places;
    auto take = [&](size_t from, size_t end) {
        for (size_t at = from; at + 4 <= end; at += 4)
            if (at - from < kHeadBytes || (at - from) % 28 == 0) places.push_back(at);
    };
    if (t.chunks.empty()) {
        take(0, t.bytes.size());
        return places;
    }
    for (const ChunkPlace& c : t.chunks)
        if (!c.container && c.id != 0) take(c.offset + 8, c.offset + 8 + static_cast<size_t>(c.size));
    return places;
}

bool LooksLikeFloat(uint32_t word)
{
    float f;
    std::memcpy(&f, &word, 4);
    const float a = std::fabs(f);
    return std::isfinite(f) && a >= 1e-3f && a <= 1e6f;
}

bool Printable(unsigned char c)
{
    return c >= 32 && c < 127;
}
bool TextByte(unsigned char c)
{
    return Printable(c) || c == '\n' || c == '\r' || c == '\t';
}

// Names: NUL-terminated texts of 3 to 63 printable bytes that begin a field
// (after a NUL or on a word boundary). Scripts: texts of 40 bytes or more
// that define a function.
void FindTexts(const std::vector<unsigned char>& b, std::vector<size_t>& names, std::vector<size_t>& scripts)
{
    size_t at = 0;
    while (at < b.size()) {
        if (!TextByte(b[at]) || (at > 0 && b[at - 1] != 0 && at % 4 != 0)) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < b.size() && TextByte(b[end])) ++end;
        const size_t length = end - at;
        const bool terminated = end < b.size() && b[end] == 0;
        const std::string text(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(end));
        if (length >= 40 && text.find("function") != std::string::npos)
            scripts.push_back(at);
        else if (terminated && length >= 3 && length < 64 &&
                 std::all_of(text.begin(), text.end(), [](char c) { return Printable(static_cast<unsigned char>(c)); }))
            names.push_back(at);
        at = end + 1;
    }
}

size_t TextLength(const std::vector<unsigned char>& b, size_t at)
{
    size_t end = at;
    while (end < b.size() && TextByte(b[end])) ++end;
    return end - at;
}

// The script's replacement, padded with spaces to the old text's length;
// it keeps the name of the handler the old text defined, so the handler is
// still found and runs the damage when the game calls it.
std::string ScriptText(DamageKind kind, const std::string& old)
{
    std::string name = "h";
    const size_t f = old.find("function ");
    if (f != std::string::npos) {
        size_t e = f + 9;
        while (e < old.size() && (std::isalnum(static_cast<unsigned char>(old[e])) || old[e] == '_')) ++e;
        if (e > f + 9) name = old.substr(f + 9, e - f - 9);
    }
    std::string text = "function " + name + "(a, m, v) ";
    switch (kind) {
        case DamageKind::ScriptLoop:
            text += "while true do end end";
            break;
        case DamageKind::ScriptError:
            text += "if ((( then end";
            break;
        default:
            text += "local t = {} local i = 0 while true do i = i + 1 t[i] = {i, i, i} end end";
            break;
    }
    if (text.size() < old.size()) text.append(old.size() - text.size(), ' ');
    return text;
}

const char* const kPaths[] = {"../../etc/passwd", "/etc/passwd", "C:\\WINDOWS\\win.ini", "../../../../../../tmp/x"};
const uint16_t kShorts[] = {0, 1000, 32767, 0xFFFF};
const uint32_t kFloats[] = {0x7FC00000u, 0x7149F2CAu, 0xF149F2CAu};  // NaN, 1e30, -1e30

}  // namespace

const char* DamageKindName(DamageKind kind)
{
    return kKindNames[static_cast<int>(kind)];
}

bool DamageKindFromName(const std::string& name, DamageKind& kind)
{
    for (size_t i = 0; i < std::size(kKindNames); ++i)
        if (name == kKindNames[i]) {
            kind = static_cast<DamageKind>(i);
            return true;
        }
    return false;
}

std::vector<ChunkPlace> WalkChunks(const std::vector<unsigned char>& bytes)
{
    std::vector<ChunkPlace> chunks;
    bool whole = true;
    WalkInto(bytes, 0, bytes.size(), chunks, whole);
    if (!whole) chunks.clear();
    return chunks;
}

std::vector<std::string> ListDiscFiles(const std::string& discDir)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(discDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), discDir, ec).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<DamageVariant> ListDamageVariants(const std::string& discDir, const std::string& file, int perKind)
{
    std::vector<DamageVariant> out;
    const Target t = ReadTarget(fs::path(discDir) / file);
    std::error_code ec;
    const size_t fileSize = static_cast<size_t>(fs::file_size(fs::path(discDir) / file, ec));
    auto add = [&](DamageKind kind, size_t offset, bool inner, uint32_t value, const std::string& where) {
        out.push_back({file, kind, offset, inner, value, where});
    };

    add(DamageKind::Emptied, 0, false, 0, "whole file");
    std::vector<size_t> cuts;
    for (size_t cut : {size_t{8}, fileSize / 4, fileSize / 2, fileSize * 3 / 4, fileSize - 1})
        if (cut > 0 && cut < fileSize) cuts.push_back(cut);
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (size_t cut : Spread(cuts, perKind, 0))
        add(DamageKind::Truncated, cut, false, 0, "cut at byte " + std::to_string(cut));
    for (int i = 0; i < std::min(perKind, 2); ++i) add(DamageKind::RandomFile, 0, false, 0x5EED0000u + i, "whole file");

    std::vector<size_t> bytePlaces;
    for (size_t at = 0; at + 3 <= t.bytes.size(); at += 3) bytePlaces.push_back(at);
    for (size_t at : Spread(bytePlaces, perKind, 1))
        add(DamageKind::RandomBytes, at, t.inner, 0xB17E0000u + at, Where(t, at));

    std::vector<size_t> chunkPlaces;
    for (const ChunkPlace& c : t.chunks) chunkPlaces.push_back(c.offset);
    const DamageKind sizeKinds[] = {DamageKind::ChunkSizeHuge, DamageKind::ChunkSizeNegative, DamageKind::ChunkSizePast,
                                    DamageKind::ChunkIdUnknown, DamageKind::ChunkIdSwapped};
    for (size_t k = 0; k < std::size(sizeKinds); ++k)
        for (size_t at : Spread(chunkPlaces, perKind, k)) add(sizeKinds[k], at, t.inner, 0, Where(t, at));

    const std::vector<size_t> words = WordPlaces(t);
    std::vector<size_t> halves;
    for (size_t at : words) halves.insert(halves.end(), {at, at + 2});
    std::vector<size_t> floats;
    for (size_t at : words)
        if (LooksLikeFloat(Get32(t.bytes, at))) floats.push_back(at);
    const struct {
        DamageKind kind;
        const std::vector<size_t>& places;
    } wordKinds[] = {{DamageKind::WordHuge, words},
                     {DamageKind::WordNegative, words},
                     {DamageKind::WordRecordSize, words},
                     {DamageKind::ShortField, halves},
                     {DamageKind::FloatField, floats}};
    for (size_t k = 0; k < std::size(wordKinds); ++k) {
        uint32_t n = 0;
        for (size_t at : Spread(wordKinds[k].places, perKind, 3 * k + 1))
            add(wordKinds[k].kind, at, t.inner, n++, Where(t, at));
    }
    // The LZ container's own sizes.
    if (t.inner)
        for (size_t at : {size_t{8}, size_t{12}})
            for (DamageKind kind : {DamageKind::WordHuge, DamageKind::WordNegative})
                add(kind, at, false, 0, "LZ header +" + std::to_string(at));

    std::vector<size_t> names, scripts;
    FindTexts(t.bytes, names, scripts);
    uint32_t n = 0;
    for (size_t at : Spread(names, perKind, 0)) add(DamageKind::PathName, at, t.inner, n++, Where(t, at));
    for (DamageKind kind : {DamageKind::ScriptLoop, DamageKind::ScriptError, DamageKind::ScriptMemory})
        for (size_t at : Spread(scripts, perKind, static_cast<size_t>(kind))) add(kind, at, t.inner, 0, Where(t, at));

    add(DamageKind::LinkOut, 0, false, 0, "a link to a copy outside");
    add(DamageKind::LinkOut, 0, false, 1, "a link to /etc/passwd");
    add(DamageKind::CaseDuplicate, 0, false, 0, "the name in lower case beside it");
    return out;
}

bool ApplyDamage(const std::string& discDir, const std::string& outsideDir, const DamageVariant& v)
{
    const fs::path path = fs::path(discDir) / v.file;
    std::error_code ec;
    if (v.kind == DamageKind::LinkOut) {
        fs::path target = "/etc/passwd";
        if (v.value == 0) {
            fs::create_directories(outsideDir, ec);
            target = fs::path(outsideDir) / path.filename();
            fs::copy_file(path, target, fs::copy_options::overwrite_existing, ec);
            if (ec) return false;
        }
        fs::remove(path, ec);
        fs::create_symlink(target, path, ec);
        return !ec;
    }
    std::vector<unsigned char> file;
    if (!ReadFile(path, file)) return false;
    if (v.kind == DamageKind::CaseDuplicate) {
        std::string lower = v.file;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == v.file)
            lower[lower.size() - 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(lower.back())));
        fs::create_directories((fs::path(discDir) / lower).parent_path(), ec);
        uint32_t seed = 0xCA5E;
        for (unsigned char& b : file) b = static_cast<unsigned char>(NextRandom(seed));
        return WriteFile(fs::path(discDir) / lower, file);
    }

    std::vector<unsigned char> bytes;
    if (v.inner) {
        if (!Unpack(file, bytes)) return false;
    } else {
        bytes = file;
    }
    uint32_t seed = v.value;
    switch (v.kind) {
        case DamageKind::Emptied:
            bytes.clear();
            break;
        case DamageKind::Truncated:
            bytes.resize(std::min(bytes.size(), v.offset));
            break;
        case DamageKind::RandomFile:
            for (unsigned char& b : bytes) b = static_cast<unsigned char>(NextRandom(seed));
            break;
        case DamageKind::RandomBytes:
            for (size_t i = v.offset; i < v.offset + 3 && i < bytes.size(); ++i)
                bytes[i] = static_cast<unsigned char>(NextRandom(seed));
            break;
        case DamageKind::ChunkSizeHuge:
            Put32(bytes, v.offset + 4, 0x7FFFFFFFu);
            break;
        case DamageKind::ChunkSizeNegative:
            Put32(bytes, v.offset + 4, 0xFFFFFFF8u);
            break;
        case DamageKind::ChunkSizePast:
            Put32(bytes, v.offset + 4, Get32(bytes, v.offset + 4) + 4);
            break;
        case DamageKind::ChunkIdUnknown:
            Put32(bytes, v.offset, (Get32(bytes, v.offset) & 0x80000000u) | 0x0BAD0001u);
            break;
        case DamageKind::ChunkIdSwapped: {
            // The id of the next chunk of another id, the stream's first after the last.
            const std::vector<ChunkPlace> chunks = WalkChunks(bytes);
            const uint32_t own = Get32(bytes, v.offset);
            uint32_t other = own;
            for (const ChunkPlace& c : chunks)
                if (c.offset > v.offset && c.id != own && c.id != 0) {
                    other = c.id;
                    break;
                }
            for (size_t i = 0; other == own && i < chunks.size(); ++i)
                if (chunks[i].id != own && chunks[i].id != 0) other = chunks[i].id;
            Put32(bytes, v.offset, other);
            break;
        }
        case DamageKind::WordHuge:
            Put32(bytes, v.offset, 0x7FFFFFFFu);
            break;
        case DamageKind::WordNegative:
            Put32(bytes, v.offset, 0xFFFFFFFFu);
            break;
        case DamageKind::WordRecordSize:
            Put32(bytes, v.offset, 0x00FFFFFFu);
            break;
        case DamageKind::ShortField: {
            const uint16_t s = kShorts[v.value % std::size(kShorts)];
            if (v.offset + 2 <= bytes.size()) std::memcpy(bytes.data() + v.offset, &s, 2);
            break;
        }
        case DamageKind::FloatField:
            Put32(bytes, v.offset, kFloats[v.value % std::size(kFloats)]);
            break;
        case DamageKind::PathName: {
            // The path fills the old name and its NULs but the last, so the
            // field keeps its terminator and the next field stays where it was.
            const char* p = kPaths[v.value % std::size(kPaths)];
            size_t room = TextLength(bytes, v.offset);
            while (v.offset + room + 1 < bytes.size() && bytes[v.offset + room + 1] == 0 && room < 63) ++room;
            const size_t n = std::min(room, std::strlen(p));
            std::memcpy(bytes.data() + v.offset, p, n);
            std::memset(bytes.data() + v.offset + n, 0, room - n);
            break;
        }
        case DamageKind::ScriptLoop:
        case DamageKind::ScriptError:
        case DamageKind::ScriptMemory: {
            const size_t length = TextLength(bytes, v.offset);
            const std::string old(bytes.begin() + static_cast<long>(v.offset),
                                  bytes.begin() + static_cast<long>(v.offset + length));
            const std::string text = ScriptText(v.kind, old);
            if (text.size() > length) return false;
            std::memcpy(bytes.data() + v.offset, text.data(), text.size());
            break;
        }
        default:
            return false;
    }
    if (v.inner) bytes = LZWriteContainer(LZFormat::Best, bytes.data(), bytes.size());
    return WriteFile(path, bytes);
}
