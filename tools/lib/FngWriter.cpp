// Writes packaged screens from their description (see FngWriter.h).
#include "lib/FngWriter.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <set>

#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEngStd.h"

namespace fng {

namespace {

// Turns a Package description into a tree of chunks and then into little-endian bytes.
// BuildPackage assembles the tree from the chunk builders, which fill either plain buffers through
// PutWord and PutText or tagged ones through TagStream. Serialise then walks the finished tree and
// fills in the sizes. Objects are named by guid, and one without its own gets a guid from its
// position, so the order of package.objects is part of the result.
void PutWord(Bytes& out, unsigned long v)
{
    // Exactly four bytes go out even where unsigned long is wider: 0x12345678 becomes 78 56 34 12,
    // and higher bits are dropped.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

Chunk Data(unsigned long id, Bytes data) { return Chunk{id, std::move(data), {}}; }
Chunk Container(unsigned long id) { return Chunk{id, {}, {}}; }

// ObjectChunk and TargetChunk both get guids here, so a target list names an object by the same
// number as its own record. Inserting an object shifts the default guids of those after it, while
// guids written out in the description stay as they are.
unsigned long ObjectGuid(const Package& package, size_t i)
{
    return package.objects[i].guid != 0 ? package.objects[i].guid : DefaultGuid(i);
}

Bytes HeaderChunk(const Package& package)
{
    const std::string name = FileName(package);
    // Two characters ahead of the name, which a library's users skip.
    const std::string filename = "./" + name;
    Bytes out;
    PutWord(out, package.version);
    PutWord(out, 0);
    PutWord(out, static_cast<unsigned long>(package.resources.size()));
    PutWord(out, static_cast<unsigned long>(package.objects.size()));
    // The length counts the terminating zero, so a seven-character name gives 8. The second text
    // has no length of its own here.
    PutWord(out, static_cast<unsigned long>(name.size() + 1));
    PutWord(out, 0);
    PutText(out, name);
    PutText(out, filename);
    return out;
}

Bytes TypeSizesChunk(const Package& package)
{
    // The set leaves one entry per type however many objects share it, in ascending order of type.
    std::set<unsigned long> types;
    for (const Object& o : package.objects) types.insert(o.type);
    Bytes out;
    for (unsigned long type : types) {
        PutWord(out, type);
        PutWord(out, FEObjTypeDataSize(type));
    }
    return out;
}

Bytes LibraryListChunk(const Package& package)
{
    Bytes out;
    const unsigned long n = static_cast<unsigned long>(package.libraries.size());
    PutWord(out, n);
    // Offsets count from the start of this chunk's data, past the count and the offset table. With
    // two names the first lies at 4 + 8 = 12; if it has five characters, the second lies at 18.
    unsigned long offset = 4 + 4 * n;
    for (const std::string& name : package.libraries) {
        PutWord(out, offset);
        offset += static_cast<unsigned long>(name.size() + 1);
    }
    for (const std::string& name : package.libraries) PutText(out, name);
    return out;
}

Bytes LibraryRefsChunk(const Package& package)
{
    Bytes out;
    for (const LibraryRef& ref : package.libraryRefs) {
        PutWord(out, ref.objGuid);
        // The library is identified by the hash of its name, not by its place in the library list.
        PutWord(out, FEHashUpper(ref.library.c_str()));
        PutWord(out, ref.libGuid);
    }
    return out;
}

Chunk ResourceChunk(const Package& package)
{
    Bytes names, requests;
    PutWord(requests, static_cast<unsigned long>(package.resources.size()));
    for (const Resource& r : package.resources) {
        PutWord(requests, r.id);
        // The size of the name buffer before this file is appended is the offset of its name, so
        // this must come before the PutText below. A first name of five characters puts the second
        // at 6.
        PutWord(requests, static_cast<unsigned long>(names.size()));
        PutWord(requests, r.type);
        PutWord(requests, r.flags);
        PutWord(requests, r.handle);
        PutWord(requests, r.userParam);
        PutText(names, r.file);
    }
    // Six words are written per request; the build stops if the struct no longer has that size.
    // The order of the fields is not checked.
    static_assert(sizeof(FEResourceRequest) == 24);
    Chunk list = Container(FEChunkId::Resources);
    list.children.push_back(Data(FEChunkId::ResourceNames, names));
    list.children.push_back(Data(FEChunkId::ResourceRequests, requests));
    return list;
}

Bytes ScriptChunk(const Script& script)
{
    TagStream tags;
    tags.AddText(FETagIds::ScriptName, script.name);
    const unsigned long id = script.id != 0 ? script.id : FEHashUpper(script.name.c_str());
    tags.AddWords(FETagIds::ScriptHeader, {id, static_cast<unsigned long>(script.length), script.flags,
                                           static_cast<unsigned long>(script.tracks.size())});
    if (script.chainTo != 0) tags.AddWord(FETagIds::ScriptChain, script.chainTo);
    // Word offset a track would have if the tracks' values were packed one after another. For
    // value sizes of 16, 4 and 4 bytes it runs 0, 4, 5.
    unsigned long running = 0;
    for (const Track& t : script.tracks) {
        const unsigned char size = FEKeyTypeSize[t.paramType];
        Bytes info = {t.paramType, size, t.interpType, t.interpAction};
        // The length shares its word with nothing else but is cut to 24 bits.
        PutWord(info, t.length & 0xFFFFFF);
        tags.Add(FETagIds::TrackInfo, info.data(), info.size());
        // A negative offset means the packed position. The tag is written just for a track placed
        // elsewhere, and such a track does not move the running position of those after it.
        if (t.offset >= 0 && static_cast<unsigned long>(t.offset) != running) {
            const Bytes offset = HalfBytes(static_cast<unsigned short>(t.offset));
            tags.Add(FETagIds::TrackOffset, offset.data(), offset.size());
        }
        running += size / 4;
        // Skipped after the running offset has advanced, so a track without keys still takes up
        // its room.
        if (t.keys.empty()) continue;
        Bytes keys;
        for (const Key& k : t.keys) {
            // A key must hold exactly as many words as its track's type needs, four for a 16-byte
            // type. In a build without asserts a mismatch would be written as it is.
            assert(k.value.size() * 4 == size);
            PutWord(keys, static_cast<unsigned long>(k.time));
            for (unsigned long w : k.value) PutWord(keys, w);
        }
        tags.Add(FETagIds::TrackKeys, keys.data(), keys.size());
    }
    if (!script.events.empty()) {
        Bytes events;
        for (const FEEvent& e : script.events) {
            PutWord(events, e.EventID);
            PutWord(events, e.Target);
            PutWord(events, e.tTime);
        }
        tags.Add(FETagIds::ScriptEvents, events.data(), events.size());
    }
    return tags.Get();
}

// The tags carry no nesting, so their order gives the structure: a message, its command count,
// then id, parameter and target for each command. The command's id decides whether its text or its
// number is written; the other is ignored.
Bytes ResponseTags(const std::vector<Response>& responses)
{
    TagStream tags;
    for (const Response& r : responses) {
        tags.AddWord(FETagIds::RespMessage, r.msg);
        tags.AddWord(FETagIds::RespCount, static_cast<unsigned long>(r.commands.size()));
        for (const Command& c : r.commands) {
            tags.AddWord(FETagIds::RespId, c.id);
            if (FEResponse::HasStringParam(c.id))
                tags.AddText(FETagIds::RespString, c.text);
            else
                tags.AddWord(FETagIds::RespParam, c.param);
            tags.AddWord(FETagIds::RespTarget, c.target);
        }
    }
    return tags.Get();
}

void ListBoxTags(TagStream& tags, const Object& o)
{
    tags.AddWords(FETagIds::ListDims, {o.columns, o.rows});
    // Writes one tag per column or row, holding the float's bits and then a zero word.
    auto sizes = [&tags](unsigned short id, const std::vector<float>& values) {
        for (float v : values) {
            Words w = WordsOf(v);
            w.push_back(0);
            tags.AddWords(id, w);
        }
    };
    // Zero is a real setting here and is written; a negative value leaves the tag out.
    if (o.listWrap >= 0) tags.AddWord(FETagIds::ListWrap, static_cast<unsigned long>(o.listWrap));
    if (o.hasListView) tags.AddWords(FETagIds::ListView, WordsOf(o.listView));
    if (o.hasListSpeed) tags.AddWords(FETagIds::ListSpeed, WordsOf(o.listSpeed));
    sizes(FETagIds::ListColumn, o.columnWidths);
    sizes(FETagIds::ListRow, o.rowHeights);
    // Cells go out in vector order without an index, so the order in the description decides which
    // cell is which.
    for (const Cell& c : o.cells) {
        tags.AddWord(FETagIds::CellColor, c.color);
        tags.AddWords(FETagIds::CellScale, WordsOf(c.scale));
        tags.AddWord(FETagIds::CellResource, c.resource);
        tags.AddWord(FETagIds::CellType, c.type);
        if (c.type == FE_String) tags.AddWide(FETagIds::CellText, c.text);
        if (c.type == FE_Image) tags.AddWords(FETagIds::CellUV, WordsOf(c.uv));
    }
}

void CodeListTags(TagStream& tags, const Object& o)
{
    tags.AddWords(FETagIds::CodeListDims, {o.visibleColumns, o.visibleRows});
    if (o.hasListView) tags.AddWords(FETagIds::ListView, WordsOf(o.listView));
    if (o.poolStrings != 0) tags.AddWords(FETagIds::CodeListStrings, {o.poolStrings, o.poolStringSize});
    tags.AddWord(FETagIds::CodeListFlags, o.codeListFlags);
}

Chunk ObjectChunk(const Package& package, size_t index)
{
    const Object& o = package.objects[index];
    TagStream tags;
    tags.AddWord(FETagIds::ObjType, o.type);
    // An explicit hash wins over the name. With neither, the value is 0xFFFFFFFF, which drops the
    // hash tag but still fills its place in the properties.
    const unsigned long hash = o.nameHash != 0 ? o.nameHash : o.name.empty() ? 0xFFFFFFFFu : FEHashUpper(o.name.c_str());
    if (!o.name.empty()) tags.AddText(FETagIds::ObjName, o.name);
    if (hash != 0xFFFFFFFFu) tags.AddWord(FETagIds::ObjHash, hash);
    tags.AddWords(FETagIds::ObjProps, {ObjectGuid(package, index), hash, o.flags, o.resource});
    if (o.parent != 0) tags.AddWord(FETagIds::ObjParent, o.parent);
    if (!o.data.empty()) tags.AddWords(FETagIds::ObjData, o.data);
    if (o.hasImageFlags) tags.AddWord(FETagIds::ImageFlags, o.imageFlags);
    const unsigned short layerTags[3] = {FETagIds::Layer1, FETagIds::Layer2, FETagIds::Layer3};
    for (int i = 0; i < 3; ++i)
        if (o.layerTextures[i] != 0) tags.AddWord(layerTags[i], o.layerTextures[i]);
    if (o.type == FE_String) {
        // Counted in characters, not bytes, and never less than the text with its terminator: a
        // four-character text with no room asked for gets 5, with 32 asked for it gets 32.
        tags.AddWord(FETagIds::StrBuffer, std::max(o.textRoom, static_cast<unsigned long>(o.text.size() + 1)));
        tags.AddWide(FETagIds::StrText, o.text);
        tags.AddWord(FETagIds::StrFormat, o.format);
        if (o.maxWidth != 0) tags.AddWord(FETagIds::StrMaxWidth, o.maxWidth);
        if (!o.label.empty()) {
            tags.AddText(FETagIds::StrLabel, o.label);
            tags.AddWord(FETagIds::StrLabelHash, FEHashUpper(o.label.c_str()));
        }
    }
    if (o.type == FE_List) ListBoxTags(tags, o);
    if (o.type == FE_CodeList) CodeListTags(tags, o);

    Chunk object = Container(FEChunkId::Object);
    object.children.push_back(Data(FEChunkId::ObjectData, tags.Get()));
    bool hasInit = false;
    // A script counts as the init script by its final id, given or hashed from the name, the same
    // rule ScriptChunk uses when writing it.
    for (const Script& s : o.scripts) hasInit = hasInit || (s.id != 0 ? s.id : FEHashUpper(s.name.c_str())) == FEScriptInitID;
    const bool reference = (o.flags & FF_ReferenceObject) != 0;
    // A reference object takes its scripts from the library object.
    if (!hasInit && !reference) object.children.push_back(Data(FEChunkId::Script, ScriptChunk(Script{})));
    for (const Script& s : o.scripts) object.children.push_back(Data(FEChunkId::Script, ScriptChunk(s)));
    // Patches share the script chunk id but hold just the given tags, without the name and header
    // ScriptChunk would put in front. They follow the full scripts.
    if (!o.scriptPatches.empty()) {
        TagStream patch;
        for (const Tag& t : o.scriptPatches) patch.Add(t.id, t.data.data(), t.data.size());
        object.children.push_back(Data(FEChunkId::Script, patch.Get()));
    }
    if (!o.responses.empty()) object.children.push_back(Data(FEChunkId::ObjectResponses, ResponseTags(o.responses)));
    return object;
}

Bytes TargetChunk(const Package& package)
{
    std::vector<TargetList> lists = package.targets;
    // Lists given in the description are taken as they stand. Otherwise they are gathered from the
    // objects' responses, in the order messages first appear: if objects 1 and 2 both answer
    // message M, the result is one list M, 1, 2. The package's own responses do not take part.
    if (lists.empty()) {
        std::map<unsigned long, size_t> at;
        for (size_t i = 0; i < package.objects.size(); ++i)
            for (const Response& r : package.objects[i].responses) {
                // The map keeps an index rather than a pointer, because adding a list may move the
                // others.
                auto [it, added] = at.emplace(r.msg, lists.size());
                if (added) lists.push_back({r.msg, {}});
                std::vector<unsigned long>& guids = lists[it->second].guids;
                // Comparing with the last guid is enough to keep an object with two responses to
                // one message from being listed twice, since all its responses are visited before
                // the next object.
                if (guids.empty() || guids.back() != ObjectGuid(package, i)) guids.push_back(ObjectGuid(package, i));
            }
    }
    TagStream tags;
    tags.AddWord(FETagIds::TargetCount, static_cast<unsigned long>(lists.size()));
    for (const TargetList& l : lists) {
        Words words = {l.msg};
        words.insert(words.end(), l.guids.begin(), l.guids.end());
        tags.AddWords(FETagIds::TargetList, words);
    }
    return tags.Get();
}

void SerialiseInto(Bytes& out, const Chunk& chunk)
{
    PutWord(out, chunk.id);
    // An index, not a pointer, because the buffer may move while the contents are appended.
    const size_t sizeAt = out.size();
    PutWord(out, 0);
    // The id alone decides what is written: a container's data and a plain chunk's children would
    // be left out.
    if (FEIsContainerChunk(chunk.id)) {
        for (const Chunk& c : chunk.children) SerialiseInto(out, c);
    } else {
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    }
    // The size leaves out the id and the size word itself. A plain chunk with 6 bytes of data
    // takes 14 bytes and stores 6; a container holding just that chunk stores 14.
    const unsigned long size = static_cast<unsigned long>(out.size() - sizeAt - 4);
    for (int i = 0; i < 4; ++i) out[sizeAt + i] = static_cast<unsigned char>(size >> (8 * i));
}

}  // namespace

Bytes WordBytes(unsigned long word)
{
    Bytes b;
    PutWord(b, word);
    return b;
}

Bytes HalfBytes(unsigned short half) { return {static_cast<unsigned char>(half), static_cast<unsigned char>(half >> 8)}; }

std::vector<Response> ExitOnLeave()
{
    constexpr unsigned long kLeaveBack = 0x93E8A57Cu, kLeaveAccept = 0x2E76EDFBu, kExitComplete = 0xE1FDE1D1u;
    std::vector<Response> responses;
    for (unsigned long leave : {kLeaveBack, kLeaveAccept})
        responses.push_back(Response{leave, {Command{FERC_SendGameMessage, kExitComplete, 0, {}}}});
    return responses;
}

Response Answer(const std::string& message)
{
    Response r;
    // A bare "0x" is too short to be a number and is hashed as text, while "0x1F" gives 0x1F. The
    // hash is FEHash, not the FEHashUpper used for object and script names.
    if (message.size() > 2 && message[0] == '0' && (message[1] == 'x' || message[1] == 'X'))
        r.msg = std::strtoul(message.c_str() + 2, nullptr, 16);
    else
        r.msg = FEHash(message.c_str());
    r.commands.push_back(Command{FERC_SendGameMessage, r.msg, 0, {}});
    return r;
}

std::string FileName(const Package& package) { return package.name + ".fng"; }
// Starting at 1 keeps 0 free, which ObjectGuid reads as no guid given and ObjectChunk as no
// parent.
unsigned long DefaultGuid(size_t index) { return static_cast<unsigned long>(index + 1); }

// Searches direct children and returns the first match or null. The pointer goes into the vector,
// so adding or removing children may invalidate it.
Chunk* Chunk::Find(unsigned long childId)
{
    for (Chunk& c : children)
        if (c.id == childId) return &c;
    return nullptr;
}

void TagStream::Add(unsigned short id, const void* data, size_t size)
{
    // The size field has 16 bits. For a target list this allows 16383 words, the message and 16382
    // guids.
    assert(size <= 0xFFFF);
    const unsigned char* b = static_cast<const unsigned char*>(data);
    mBytes.push_back(static_cast<unsigned char>(id));
    mBytes.push_back(static_cast<unsigned char>(id >> 8));
    mBytes.push_back(static_cast<unsigned char>(size));
    mBytes.push_back(static_cast<unsigned char>(size >> 8));
    mBytes.insert(mBytes.end(), b, b + size);
}

void TagStream::AddWords(unsigned short id, const Words& words)
{
    Bytes b;
    for (unsigned long w : words) PutWord(b, w);
    Add(id, b.data(), b.size());
}

// The extra byte takes in the terminator that c_str guarantees, so an empty text still has a size
// of 1.
void TagStream::AddText(unsigned short id, const std::string& text) { Add(id, text.c_str(), text.size() + 1); }

// Writes UTF-16 units low byte first with a zero unit at the end: "Hi" becomes 48 00 69 00 00 00,
// a size of 6.
void TagStream::AddWide(unsigned short id, const std::u16string& text)
{
    Bytes b;
    for (char16_t c : text) {
        b.push_back(static_cast<unsigned char>(c));
        b.push_back(static_cast<unsigned char>(c >> 8));
    }
    b.push_back(0);
    b.push_back(0);
    Add(id, b.data(), b.size());
}

Chunk BuildPackage(const Package& package)
{
    Chunk root = Container(FEChunkId::Root);
    root.children.push_back(Data(FEChunkId::Header, HeaderChunk(package)));
    root.children.push_back(Data(FEChunkId::TypeSizes, TypeSizesChunk(package)));
    // An empty list, just a count of 0, is written when asked for. The references below need at
    // least one library, so without any they are left out.
    if (!package.libraries.empty() || package.writeLibraryList)
        root.children.push_back(Data(FEChunkId::Libraries, LibraryListChunk(package)));
    if (!package.libraries.empty()) root.children.push_back(Data(FEChunkId::LibraryRefs, LibraryRefsChunk(package)));
    root.children.push_back(ResourceChunk(package));

    Chunk objects = Container(FEChunkId::Objects);
    unsigned long buttons = 0;
    for (const Object& o : package.objects) buttons += (o.flags & FF_Button) != 0 ? 1 : 0;
    // Objects without a single button get no count chunk, but a package without objects gets one
    // holding 0.
    if (buttons > 0 || package.objects.empty()) {
        Bytes count;
        PutWord(count, buttons);
        objects.children.push_back(Data(FEChunkId::Buttons, count));
    }
    for (size_t i = 0; i < package.objects.size(); ++i) objects.children.push_back(ObjectChunk(package, i));
    root.children.push_back(objects);

    if (!package.responses.empty()) root.children.push_back(Data(FEChunkId::PackageResponses, ResponseTags(package.responses)));
    // Written even when nothing answers a message; it then holds a count of 0.
    root.children.push_back(Data(FEChunkId::MessageTargets, TargetChunk(package)));
    return root;
}

Bytes Serialise(const Chunk& chunk)
{
    Bytes out;
    SerialiseInto(out, chunk);
    return out;
}

}  // namespace fng
