// Writes packaged screens (.fng images) from a plain description: header and
// names, the type sizes of every type used, libraries, resources, objects
// with their data, scripts, responses and buttons, package responses and
// message target lists. Ids, record layouts and type sizes come from the
// game's own file header; every size and hash is computed here.
//
// The package follows the rules a screen must obey to work in the game: its
// header name is its name with ".fng", its stored file name answers as a
// library to FEHashUpper of that same text, and every object has an "Init" script.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEPackageFile.h"

namespace fng {

using Bytes = std::vector<unsigned char>;
using Words = std::vector<unsigned long>;

// The words of any plain value (a vector, a colour, a data block).
template <typename T>
Words WordsOf(const T& value)
{
    static_assert(sizeof(T) % 4 == 0);
    Words words(sizeof(T) / 4);
    std::memcpy(words.data(), &value, sizeof(T));
    return words;
}

// A word or a half-word as the file stores it.
Bytes WordBytes(unsigned long word);
Bytes HalfBytes(unsigned short half);

struct Key {
    long time;
    Words value;  // the track's parameter size in words
};

struct Track {
    unsigned char paramType = PT_Opaque;
    unsigned char interpType = FEInterp_Linear;
    unsigned char interpAction = FEAction_Clamp;
    unsigned long length = 0;
    // The field's offset in words; -1 follows on from the tracks before it.
    long offset = -1;
    std::vector<Key> keys;  // the first is the base key
};

// A track of a standard field (FETrack_Color ...) holding one value from time 0.
template <typename T>
Track FieldTrack(FEKeyTrack_Indices field, FEParamType type, const T& value)
{
    Track track;
    track.paramType = static_cast<unsigned char>(type);
    track.interpType = FEInterp_Step;
    track.offset = FETrackOffsets[field];
    track.keys.push_back({0, WordsOf(value)});
    return track;
}

struct Script {
    std::string name = "Init";  // its id is FEHashUpper(name) unless `id` is set
    unsigned long id = 0;
    long length = 0;
    unsigned long flags = 0;
    unsigned long chainTo = 0;  // a script id; 0: none
    std::vector<Track> tracks;
    std::vector<FEEvent> events;
};

struct Command {
    unsigned long id = 0;
    unsigned long param = 0;
    unsigned long target = 0;
    std::string text;  // the package name of a package command
};

struct Response {
    unsigned long msg = 0;
    std::vector<Command> commands;
};

struct Cell {
    unsigned long color = 0xFFFFFFFFu;
    FEPoint scale{1.0f, 1.0f};
    unsigned long resource = 0xFFFFFFFFu;  // -1: none
    unsigned long type = FE_None;
    std::u16string text;  // a string cell
    FERect uv{0.0f, 0.0f, 1.0f, 1.0f};  // an image cell
};

// A raw tag for what the description has no field for (a reference object's script patches).
struct Tag {
    unsigned short id;
    Bytes data;
};

struct Object {
    unsigned long type = FE_Image;
    unsigned long guid = 0;  // 0: the writer numbers objects from 1 in file order
    std::string name;        // "On" and "Oh" when set
    unsigned long nameHash = 0;  // 0: FEHashUpper(name); else "Oh" with this hash
    unsigned long flags = 0;
    unsigned long resource = FENoResource;
    unsigned long parent = 0;  // the GUID of a group written before it; 0: top level
    Words data;                // "SA" when not empty
    // Images.
    bool hasImageFlags = false;
    unsigned long imageFlags = 0;
    // Layered images: the texture name hash of each further layer ("M1" to
    // "M3" when not 0); layer 1 is the mask the image is drawn through.
    unsigned long layerTextures[3] = {0, 0, 0};
    // Strings.
    std::u16string text;
    std::string label;  // "SL" and "SH" when set
    unsigned long format = 0;
    unsigned long maxWidth = 0;  // "Sw" when not 0: the width a wrapping text breaks at
    // The characters the text may grow to when code prints into it (with
    // the terminator); the text's own length when larger.
    unsigned long textRoom = 0;
    // List boxes: columns × rows and the cells in row-major order.
    unsigned long columns = 0, rows = 0;
    std::vector<float> columnWidths, rowHeights;
    std::vector<Cell> cells;
    int listWrap = -1;  // "Lw" when 0 or 1
    bool hasListView = false, hasListSpeed = false;
    FEPoint listView{0.0f, 0.0f}, listSpeed{1.0f, 1.0f};  // "Lv", "Ls" (also a code list's view)
    // Code lists: the visible window, the string pool and the flags.
    unsigned long visibleColumns = 0, visibleRows = 0;
    unsigned long poolStrings = 0, poolStringSize = 0;  // "SI" when not 0
    unsigned long codeListFlags = FECODELISTBOX_FLAGS_DONTWRAP;
    std::vector<Script> scripts;  // an "Init" script is added when none is given
    std::vector<Response> responses;
    std::vector<Tag> scriptPatches;  // one more "Scrp" of raw tags
};

struct Resource {
    unsigned long id = 0;
    std::string file;
    unsigned long type = 0;
    unsigned long flags = 0;
    unsigned long handle = 0;
    unsigned long userParam = 0;
};

struct LibraryRef {
    unsigned long objGuid;
    std::string library;  // as named in the library list
    unsigned long libGuid;
};

struct TargetList {
    unsigned long msg;
    std::vector<unsigned long> guids;
};

struct Package {
    std::string name = "Screen";  // without ".fng"
    unsigned long version = FEPackageMinVersion;
    std::vector<std::string> libraries;  // library file names, e.g. "Shared.fng"
    bool writeLibraryList = false;       // "LibL" even without libraries
    std::vector<LibraryRef> libraryRefs;
    std::vector<Resource> resources;
    std::vector<Object> objects;
    std::vector<Response> responses;  // the package's own
    // When empty, one list per message some object answers, its objects in file order.
    std::vector<TargetList> targets;
};

// The package responses of a screen that leaves at once when the game asks
// it to leave (going back or forward): it reports its exit complete.
std::vector<Response> ExitOnLeave();
// A package response that passes the message (a name as FEHash hashes it,
// or "0x..." its id) on to the game.
Response Answer(const std::string& message);

// The header name of a package ("Screen.fng"), the name its users give in their library lists.
std::string FileName(const Package& package);
// The GUID the writer gives object i when its description has none.
unsigned long DefaultGuid(size_t index);

// A chunk of the image as a tree, so that a test can change one part of a
// package before it is laid out.
struct Chunk {
    unsigned long id;
    Bytes data;  // a data chunk's payload
    std::vector<Chunk> children;  // a container's
    Chunk* Find(unsigned long childId);
};

Chunk BuildPackage(const Package& package);
// Lays a chunk tree out: every size computed.
Bytes Serialise(const Chunk& chunk);
inline Bytes WritePackage(const Package& package) { return Serialise(BuildPackage(package)); }

// Tag streams with computed sizes.
class TagStream {
public:
    void Add(unsigned short id, const void* data, size_t size);
    void AddWords(unsigned short id, const Words& words);
    void AddWord(unsigned short id, unsigned long word) { AddWords(id, {word}); }
    void AddText(unsigned short id, const std::string& text);
    void AddWide(unsigned short id, const std::u16string& text);
    const Bytes& Get() const { return mBytes; }

private:
    Bytes mBytes;
};

// A game that gives no package data, loads every resource and ignores what
// the engine tells it: for programs that read packages back (benchmarks, fuzzing).
class SilentGame : public FEGameInterface {
public:
    bool GetPackageData(const char*, unsigned char**, bool&, unsigned long&) override { return false; }
    bool LoadResources(FEPackage*, long, FEResourceRequest*) override { return true; }
    void UnloadResources(FEPackage*, long, FEResourceRequest*) override {}
    void PackageWasLoaded(FEPackage*) override {}
    bool PackageWillUnload(FEPackage*) override { return true; }
    void NotificationMessage(unsigned long, FEObject*, unsigned long, unsigned long) override {}
    void NotifySoundMessage(unsigned long, FEObject*, unsigned long, unsigned long) override {}
    void BeginPackageRendering(FEPackage*) override {}
    void EndPackageRendering(FEPackage*) override {}
    void GenerateRenderContext(unsigned short, FEObject*) override {}
    bool GetContextTransform(unsigned short, FEMatrix4&) override { return false; }
    void RenderObjectList(FEObjectListEntry*, unsigned long) override {}
    void RenderObject(FEObject*) override {}
    void GetViewTransformation(FEMatrix4*) override {}
    unsigned long GetJoyPadMask(unsigned char) override { return 0; }
    void UpdateDPDState(unsigned char, bool) override {}
    void GetMouseInfo(unsigned char, FEMouseInfo&) override {}
};

}  // namespace fng
