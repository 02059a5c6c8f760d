// The package reader: one pass over the image's chunks, building the package
// as it goes; the first check that fails ends the load and deletes what was built.
#include "frontend/feng/FEPackageReader.h"

#include <cstdarg>
#include <cstdio>

#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "frontend/feng/FEngStd.h"
#include "frontend/feng/FEngine.h"
#include "host/os/OSReport.h"

namespace {
// Turns a package image of nested chunks and tags into live objects. Load checks the header, then
// runs the chunk readers in a fixed order, because objects need the type sizes, libraries and
// resources read before them. The readers share state in members: the package and object being
// built, the last parent, and the button and list positions. Each object goes through ReadObject,
// its tag and script readers and FinishObject, which hands it to its parent or the package. A
// failed check logs through Fail and returns false up to Load, which deletes what exists so far.
constexpr unsigned long kChunkHeaderSize = 8;
// No list or pool of a screen comes near this many cells or characters;
// larger counts are damage, refused before anything is allocated.
constexpr unsigned long long kMaxListCells = 0x10000;
// Both limits are 64 bits wide so that products of two file words are compared unwrapped: 0x10000
// times 0x10000 would be 0 in 32 bits.
constexpr unsigned long long kMaxPoolChars = 0x100000;
constexpr unsigned long kMaxTypeSize = 0xFFFF;  // an "SA" tag cannot fill more

unsigned long Word(const FETag& tag, unsigned long i) { return FETagWord(tag, i); }
float FloatWord(const FETag& tag, unsigned long i)
{
    const unsigned long w = Word(tag, i);
    float f;
    // Copies the bits instead of converting the number: the file stores the float's own pattern in
    // the word.
    FEngMemCpy(&f, &w, 4);
    return f;
}
// Word does no check of its own, so this must pass before a tag's words are read. A longer tag is
// accepted and its extra bytes are ignored.
bool HasWords(const FETag& tag, unsigned long n) { return tag.Size >= 4 * n; }


// The UTF-16 text of a tag as a terminated copy (to be freed), up to its first 0 or its end.
short* WideTextCopy(const FETag& tag)
{
    // An odd last byte is ignored.
    const unsigned long units = tag.Size / 2;
    unsigned long n = 0;
    while (n < units && FEngGeti16(tag.pData + 2 * n) != 0) ++n;
    // One unit more than the text for the terminator; an empty tag thus gives an empty string, not
    // null.
    short* text = static_cast<short*>(FEngMalloc((n + 1) * sizeof(short), "FEPackageReader text"));
    for (unsigned long i = 0; i < n; ++i) text[i] = FEngGeti16(tag.pData + 2 * i);
    text[n] = 0;
    return text;
}

void FEDeleteObject(FEObject* obj) { delete obj; }
}  // namespace

unsigned long FETagWord(const FETag& tag, unsigned long i) { return FEngGetu32(tag.pData + 4 * i); }

// Returns the text in place, not a copy, and only if a 0 lies within size bytes. Null therefore
// means unterminated, which includes a size of 0.
const char* FEBoundedText(const unsigned char* data, unsigned long size)
{
    for (unsigned long i = 0; i < size; ++i)
        if (data[i] == 0) return reinterpret_cast<const char*>(data);
    return nullptr;
}

unsigned long FELibraryIdentifier(const char* filename)
{
    if (filename == nullptr) return FEHashUpper(nullptr);
    const unsigned long len = FEngStrLen(filename);
    // "a_Main" is hashed from "Main" on. A name shorter than two characters is skipped to its
    // terminator, so the pointer stays inside the string.
    return FEHashUpper(filename + (len < 2 ? len : 2));
}

// Only forgets pointers and frees nothing, so the reader must not hold an unfinished package or
// object here. Load ends with both of them null.
void FEPackageReader::Reset()
{
    pPack = nullptr;
    pChunk = {0, 0, nullptr};
    bIsLibrary = bLoadObjectNames = bLoadScriptNames = false;
    pObj = nullptr;
    pLastParent = pParent = nullptr;
    bIsReference = false;
    pRefObj = nullptr;
    pRefLibrary = nullptr;
    // All ones makes a column or row size fail its range check until a list's dimensions have been
    // read.
    CurListCol = CurListRow = CurListCell = 0xFFFFFFFFu;
    TypeSizeCount = 0;
    TypeSizeList = nullptr;
    pInterface = nullptr;
    pEngine = nullptr;
    ResourceCount = ObjectCount = ButtonCount = CurButton = 0;
    pTrack = nullptr;
    TrackIndex = -1;
    TrackOffset = 0;
    bObjectTyped = bPropsRead = false;
}

// Returns false in every case, so a check can end with "return Fail(...)" or "condition ||
// Fail(...)".
bool FEPackageReader::Fail(const char* format, ...)
{
    char reason[200];
    va_list args;
    va_start(args, format);
    // A longer reason is cut to fit the buffer and stays terminated.
    std::vsnprintf(reason, sizeof(reason), format, args);
    va_end(args);
    // Before the header has been accepted there is no package to take a name from.
    const char* name = pPack != nullptr && pPack->name != nullptr ? pPack->name : "(unnamed)";
    OSReport("FEPackageReader: package \"%s\" refused: %s\n", name, reason);
    return false;
}

FEPackage* FEPackageReader::Load(const void* data, unsigned long size, FEGameInterface* iface, FEngine* engine,
                                 bool loadObjectNames, bool loadScriptNames, bool isLibrary)
{
    Reset();
    bLoadObjectNames = loadObjectNames;
    bLoadScriptNames = loadScriptNames;
    bIsLibrary = isLibrary;
    pInterface = iface;
    pEngine = engine;

    bool ok = false;
    bool pushed = false;
    FEChunk header;
    // A null image is walked as one of size 0, so the walker has nothing to read.
    FEChunkWalker top(static_cast<const unsigned char*>(data), data != nullptr ? size : 0);
    // Next gives 1 for a chunk, 0 at the end and a negative value for a chunk that runs past its
    // container.
    if (data == nullptr || top.Next(pChunk) != 1) {
        Fail("the image holds no whole root chunk");
    } else if (pChunk.ID != FEChunkId::Root) {
        Fail("the root chunk is not a package");
    } else if (FEChunkWalker(pChunk.pData, pChunk.Size).Next(header) != 1 || header.ID != FEChunkId::Header) {
        Fail("the first chunk is not the header");
    } else if (ReadHeaderChunk(header)) {
        // The packages being read, so that a library that needs itself is refused.
        const unsigned long self = FELibraryIdentifier(pPack->pFilename);
        bool cycle = false;
        // Compares the name in this file's own header, while LoadLibrary compares the name that
        // was asked for. Both are needed, as a file may carry another name than the one it was
        // requested by.
        for (int i = 0; pEngine != nullptr && i < pEngine->LoadDepth; ++i) cycle = cycle || pEngine->LoadingNames[i] == self;
        if (cycle) {
            // Example: A needs B and B needs A. A's identifier is still in LoadingNames while B is
            // read, so the second request for A is refused instead of recursing without end.
            Fail("it uses itself as a library");
        } else if (pEngine != nullptr && pEngine->LoadDepth >= FEngine::MaxLoadDepth) {
            // Also keeps the index into LoadingNames in range.
            Fail("its libraries nest too deep");
        } else {
            if (pEngine != nullptr) {
                pEngine->LoadingNames[pEngine->LoadDepth++] = self;
                // Remembered because the failures above leave without an entry, and the clean-up
                // must take back only what was added.
                pushed = true;
            }
            // The order matters and the first false ends the chain. CreateObject needs the type
            // sizes, reference objects need the libraries and their references, and resource
            // indices are checked against the requests. The library references can be checked only
            // once all objects exist.
            ok = ReadTypeSizes() && ReadReferencedPackagesChunk() && ReadLibraryRefsChunk() && ReadResourceChunk() &&
                 ReadObjectChunk() && CheckLibraryRefs() && ReadPackageResponseChunk() &&
                 ReadMessageTargetListChunk();
            if (ok) {
                pPack->bIsLibrary = bIsLibrary;
                // The game loads the resources last, when the package is complete; a refusal there
                // discards the package like any other failure.
                ok = pPack->Startup(pInterface) || Fail("the game could not load its resources");
            }
        }
    }
    if (pushed) --pEngine->LoadDepth;
    // Not null only when reading stopped in the middle of an object. FinishObject has not yet put
    // that object into a list, so deleting the package would not free it.
    if (pObj != nullptr) FEDeleteObject(pObj);
    pObj = nullptr;
    FEPackage* result = pPack;
    if (!ok) {
        // When the header was refused there is no package, and deleting null does nothing.
        delete pPack;
        result = nullptr;
    }
    pPack = nullptr;
    return result;
}

// Looks at direct children only and returns the first with the id. A damaged chunk ends the search
// like the end of the list. The contents of out are meaningful only when the result is true.
bool FEPackageReader::FindChild(const FEChunk& parent, unsigned long id, FEChunk& out)
{
    if (!parent.IsContainer()) return false;
    FEChunkWalker walker(parent.pData, parent.Size);
    while (walker.Next(out) == 1)
        if (out.ID == id) return true;
    return false;
}

bool FEPackageReader::ReadHeaderChunk(const FEChunk& chunk)
{
    // The fixed part must be whole before any field is read, and it keeps the subtraction for room
    // from wrapping.
    if (chunk.Size < FEPackageHeaderFixedSize) return Fail("the header is cut short");
    const unsigned long version = FEngGetu32(chunk.pData);
    if (version < FEPackageMinVersion) return Fail("version 0x%08lX is too old", version);
    const unsigned long nameLength = FEngGetu32(chunk.pData + 16);
    const unsigned long room = chunk.Size - FEPackageHeaderFixedSize;
    const unsigned char* names = chunk.pData + FEPackageHeaderFixedSize;
    // Checked before room - nameLength is formed below. With a chunk of 40 bytes, room is 16; a
    // name length of 10 leaves 6 bytes for the file name and its terminator.
    if (nameLength == 0 || nameLength > room) return Fail("the header's name runs past it");
    const char* name = FEBoundedText(names, nameLength);
    const char* filename = FEBoundedText(names + nameLength, room - nameLength);
    if (name == nullptr || filename == nullptr) return Fail("the header's names are not terminated");

    // Created only after every header check has passed, so a refused header leaves nothing to
    // delete.
    pPack = new (kMemCategory_FE, "FEPackage", 0) FEPackage;
    pPack->SetCurrentButton(nullptr, false, true);
    pPack->VersionNumber = version;
    ResourceCount = FEngGetu32(chunk.pData + 8);
    ObjectCount = FEngGetu32(chunk.pData + 12);
    // From here on Fail can report the package by name.
    pPack->SetName(name);
    pPack->SetFilename(filename);
    return true;
}

bool FEPackageReader::ReadTypeSizes()
{
    FEChunk chunk;
    // The chunk is optional. Without it GetTypeSize answers 0 and created objects get an empty
    // data block.
    if (!FindChild(pChunk, FEChunkId::TypeSizes, chunk)) return true;
    // Points into the image, which must therefore stay in memory until the objects have been read.
    TypeSizeList = chunk.pData;
    // Counts whole records; leftover bytes at the end are ignored.
    TypeSizeCount = chunk.Size / sizeof(FETypeSize);
    for (unsigned long i = 0; i < TypeSizeCount; ++i) {
        const unsigned long bytes = FEngGetu32(TypeSizeList + i * sizeof(FETypeSize) + 4);
        // Bounds the block that CreateObject will allocate for each object of the type.
        if (bytes > kMaxTypeSize) return Fail("type %lu has a data block of %lu bytes", FEngGetu32(TypeSizeList + i * 8), bytes);
    }
    return true;
}

// The first record for a type wins, and an unlisted type has size 0.
unsigned long FEPackageReader::GetTypeSize(unsigned long type) const
{
    for (unsigned long i = 0; i < TypeSizeCount; ++i)
        if (FEngGetu32(TypeSizeList + i * sizeof(FETypeSize)) == type)
            return FEngGetu32(TypeSizeList + i * sizeof(FETypeSize) + 4);
    return 0;
}

// The chunk is a count, then that many offsets, then the names. All names are checked and stored
// before the first library is loaded, so a damaged list costs no library loads.
bool FEPackageReader::ReadReferencedPackagesChunk()
{
    FEChunk chunk;
    if (!FindChild(pChunk, FEChunkId::Libraries, chunk)) return true;
    if (chunk.Size < 4) return Fail("the library list is cut short");
    const unsigned long count = FEngGetu32(chunk.pData);
    // Dividing the room avoids a wrap: 0x40000000 times 4 is 0 in 32 bits and would pass. A chunk
    // of 20 bytes has space for at most 4 offsets.
    if (count > (chunk.Size - 4) / 4) return Fail("the library list names %lu libraries in %lu bytes", count, chunk.Size);
    for (unsigned long i = 0; i < count; ++i) {
        const unsigned long offset = FEngGetu32(chunk.pData + 4 + 4 * i);
        // Offsets count from the start of the chunk, including the count word.
        const char* name = offset < chunk.Size ? FEBoundedText(chunk.pData + offset, chunk.Size - offset) : nullptr;
        if (name == nullptr) return Fail("library name %lu lies outside the library list", i);
        FENode* node = new (kMemCategory_FE, "FENode", 0) FENode;
        node->SetName(name);
        pPack->LibrariesUsed.AddTail(node);
    }
    for (FEMinNode* n = pPack->LibrariesUsed.GetHead(); n != nullptr; n = n->next) {
        const FENode* node = static_cast<FENode*>(n);
        if (!LoadLibrary(node->name, node->nameHash)) return false;
    }
    return true;
}

// Makes a library available in the engine's list, either by sharing the loaded one or by reading
// it. For a library Priority is the number of packages using it.
bool FEPackageReader::LoadLibrary(const char* name, unsigned long identifier)
{
    if (pEngine == nullptr) return Fail("library \"%s\" needs an engine", name);
    if (FEPackage* library = pEngine->FindLibrary(identifier)) {
        // One more user of a library that is already there.
        ++library->Priority;
        return true;
    }
    // A library enters LibraryList only when it is complete, so one still being read is not found
    // above and has to be caught here.
    for (int i = 0; i < pEngine->LoadDepth; ++i)
        if (pEngine->LoadingNames[i] == identifier) return Fail("library \"%s\" is being loaded already", name);
    unsigned char* buffer = nullptr;
    bool owns = false;
    unsigned long size = 0;
    if (pInterface == nullptr || !pInterface->GetPackageData(name, &buffer, owns, size) || buffer == nullptr)
        return Fail("the game cannot give library \"%s\"", name);
    FEPackage* library = pEngine->LoadPackage(buffer, size, true);
    // The buffer goes away whether or not the load worked, so a package must not keep pointers
    // into its image. That is why names and records are copied out of it.
    if (owns) delete[] buffer;
    if (library == nullptr) return Fail("library \"%s\" could not be read", name);
    // Objects find the library by this identifier later, so a file that hashes to something else
    // could not be found under the requested name.
    if (FELibraryIdentifier(library->pFilename) != identifier) {
        // It is not in LibraryList yet, so deleting it is enough.
        delete library;
        return Fail("library \"%s\" answers to another name", name);
    }
    pInterface->PackageWasLoaded(library);
    // The package being read is the first user; each later one adds 1 above.
    library->Priority = 1;
    pEngine->LibraryList.AddTail(library);
    return true;
}

bool FEPackageReader::ReadLibraryRefsChunk()
{
    FEChunk chunk;
    // Leaving the chunk out is accepted only for a package that uses no libraries.
    if (!FindChild(pChunk, FEChunkId::LibraryRefs, chunk))
        return pPack->LibrariesUsed.GetHead() == nullptr || Fail("it uses libraries but has no library references");
    // Records are 12 bytes each; a remainder means damage.
    if (chunk.Size % sizeof(FELibraryRef) != 0) return Fail("the library references are %lu bytes", chunk.Size);
    const unsigned long n = chunk.Size / sizeof(FELibraryRef);
    pPack->SetNumLibraryRefs(n);
    for (unsigned long i = 0; i < n; ++i) {
        const unsigned char* at = chunk.pData + i * sizeof(FELibraryRef);
        pPack->pLibRefs[i] = {FEngGetu32(at), FEngGetu32(at + 4), FEngGetu32(at + 8)};
    }
    return true;
}

// Runs after the objects have been read, as the search covers the finished tree. A reference whose
// object is missing refuses the package.
bool FEPackageReader::CheckLibraryRefs()
{
    for (unsigned long i = 0; i < pPack->NumLibRefs; ++i)
        if (pPack->FindObjectByGUID(pPack->pLibRefs[i].ObjGUID) == nullptr)
            return Fail("library reference %lu names object 0x%08lX, which is missing", i, pPack->pLibRefs[i].ObjGUID);
    return true;
}

bool FEPackageReader::ReadResourceChunk()
{
    FEChunk list, names, requests;
    if (!FindChild(pChunk, FEChunkId::Resources, list)) return Fail("it has no resource list");
    FEChunkWalker walker(list.pData, list.Size);
    // The two chunks are taken by position, names first, so a swapped order is refused.
    if (walker.Next(names) != 1 || names.ID != FEChunkId::ResourceNames) return Fail("the resource names do not come first");
    if (walker.Next(requests) != 1 || requests.ID != FEChunkId::ResourceRequests)
        return Fail("the resource requests do not follow the names");
    if (requests.Size < 4) return Fail("the resource requests are cut short");
    const unsigned long n = FEngGetu32(requests.pData);
    constexpr unsigned long kRecord = sizeof(FEResourceRequest);
    // With 24-byte records a chunk of 52 bytes holds at most 2. Dividing keeps a huge count from
    // wrapping past the test.
    if (n > (requests.Size - 4) / kRecord) return Fail("%lu resource requests do not fit in %lu bytes", n, requests.Size);
    pPack->NumRequests = 0;
    if (n == 0) return true;
    pPack->pRequests = static_cast<FEResourceRequest*>(FEngMalloc(n * kRecord, "FEResourceRequest"));
    // Asks for at least one byte, so an empty name block is not an allocation of size 0.
    pPack->pResourceNames = static_cast<char*>(FEngMalloc(names.Size > 0 ? names.Size : 1, "pPack->pResourceNames"));
    if (pPack->pRequests == nullptr || pPack->pResourceNames == nullptr) return Fail("no memory for its resources");
    FEngMemCpy(pPack->pResourceNames, names.pData, names.Size);
    for (unsigned long i = 0; i < n; ++i) {
        const unsigned char* at = requests.pData + 4 + i * kRecord;
        const unsigned long offset = FEngGetu32(at + 4);
        // The name must end inside the block. The test reads the image, but it holds for the copy
        // too, which has the same bytes and length.
        if (offset >= names.Size || FEBoundedText(names.pData + offset, names.Size - offset) == nullptr)
            return Fail("resource %lu names no file of the name block", i);
        FEResourceRequest& r = pPack->pRequests[i];
        r.ID = FEngGetu32(at);
        // Points into the package's own copy, so it stays valid after the image is gone and for as
        // long as pResourceNames lives.
        r.pFilename = pPack->pResourceNames + offset;
        r.Type = FEngGetu32(at + 8);
        r.Flags = FEngGetu32(at + 12);
        r.Handle = FEngGetu32(at + 16);
        r.UserParam = FEngGetu32(at + 20);
        // Raised record by record because the array starts uninitialised: after a failure the
        // count covers only the records that were filled.
        pPack->NumRequests = i + 1;
    }
    return true;
}

// Reads the button count, which has to precede the objects, and then the objects in file order.
// Other chunks before the first object are skipped; after it only containers are accepted.
bool FEPackageReader::ReadObjectChunk()
{
    FEChunk list, chunk;
    if (!FindChild(pChunk, FEChunkId::Objects, list)) return Fail("it has no object list");
    FEChunkWalker walker(list.pData, list.Size);
    bool inObjects = false;
    bool any = false;
    for (int r; (r = walker.Next(chunk)) != 0;) {
        if (r < 0) return Fail("a chunk runs past the object list");
        any = true;
        if (!inObjects && chunk.ID != FEChunkId::Object) {
            if (chunk.ID != FEChunkId::Buttons) continue;
            if (chunk.Size < 4) return Fail("the button count is cut short");
            ButtonCount = FEngGetu32(chunk.pData);
            // Every button is an object, and an object takes a chunk header at least.
            if (ButtonCount > list.Size / kChunkHeaderSize) return Fail("%lu buttons cannot fit", ButtonCount);
            // Makes the empty list that ReadObjectProperties fills through CurButton as it meets
            // button objects.
            pPack->ButtonMap.SetCount(ButtonCount);
            CurButton = 0;
            continue;
        }
        inObjects = true;
        if (!chunk.IsContainer()) return Fail("a chunk among the objects is not an object");
        if (!ReadObject(chunk)) return false;
    }
    // A list with no chunk at all is refused, while one without objects still passes.
    return any || Fail("the object list is empty");
}

bool FEPackageReader::ReadObject(const FEChunk& object)
{
    // Clears what belongs to a single object. pLastParent is kept, since it serves as a cache
    // across objects.
    pObj = nullptr;
    pParent = nullptr;
    bIsReference = false;
    bObjectTyped = bPropsRead = false;
    FEChunkWalker walker(object.pData, object.Size);
    FEChunk chunk;
    for (int r; (r = walker.Next(chunk)) != 0;) {
        if (r < 0) return Fail("a chunk runs past its object");
        bool ok = true;
        if (chunk.ID == FEChunkId::ObjectData) {
            ok = ReadObjectTags(chunk);
        } else if (chunk.ID == FEChunkId::Script) {
            // Scripts and responses are attached to pObj, so the object's data chunk has to come
            // first.
            ok = pObj != nullptr ? ReadScriptTags(chunk) : Fail("a script comes before its object");
        } else if (chunk.ID == FEChunkId::ObjectResponses) {
            ok = pObj != nullptr ? ReadMessageResponseTags(chunk, false) : Fail("responses come before their object");
        }
        if (!ok) return false;
    }
    // An object of type FE_None, or one without a data chunk, creates nothing and is skipped
    // without an error.
    return pObj == nullptr || FinishObject();
}

// Completes an object once all its chunks are read: resolves script chains, starts "Init" and
// hands over ownership. Chains have to wait until now because a script may chain to one that comes
// later in the file.
bool FEPackageReader::FinishObject()
{
    if (FEListBox* list = FEObjectAs<FEListBox>(pObj, FE_List)) list->RecalculateCummulative();
    if (FECodeListBox* list = FEObjectAs<FECodeListBox>(pObj, FE_CodeList)) list->FillAllCells();
    // After reading, a chain field holds the id of the script to chain to.
    for (FEScript* s = static_cast<FEScript*>(pObj->Scripts.GetHead()); s != nullptr; s = s->GetNextScript()) {
        const unsigned long id = reinterpret_cast<unsigned long>(s->pChainTo);
        // An id that matches no script of the object becomes null, the same as no chain.
        s->pChainTo = id != 0 ? pObj->FindScript(id) : nullptr;
    }
    FEScript* init = pObj->FindScript(FEScriptInitID);
    if (init == nullptr) return Fail("object 0x%08lX has no \"Init\" script", pObj->GUID);
    pObj->pCurrentScript = init;
    init->CurTime = 0;
    // Writes the "Init" values at time 0 into the data block, so the object is right before its
    // first update. Objects of a library keep their data as stored.
    if (!bIsLibrary)
        for (unsigned long i = 0; i < init->TrackCount; ++i) FEKeyInterp(&init->pTracks[i], 0, FEKeyTrackField(&init->pTracks[i], pObj));
    if (pParent != nullptr)
        pParent->Children.AddTail(pObj);
    else
        pPack->Objects.AddTail(pObj);
    // The list owns the object now. Load would delete it a second time if this pointer stayed set.
    pObj = nullptr;
    return true;
}

FEObject* FEPackageReader::CreateObject(unsigned long type)
{
    FEObject* obj = nullptr;
    switch (type) {
    // Leaves pObj null: any further tag of such an object is an error.
    case FE_None: return nullptr;
    case FE_Image: obj = new (kMemCategory_FE, "FEImage", 0) FEImage; break;
    case FE_String: obj = new (kMemCategory_FE, "FEString", 0) FEString; break;
    case FE_List: obj = new (kMemCategory_FE, "FEListBox", 0) FEListBox; break;
    case FE_Group: obj = new (kMemCategory_FE, "FEGroup", 0) FEGroup; break;
    case FE_CodeList: {
        FECodeListBox* list = new (kMemCategory_FE, "FECodeListBox", 0) FECodeListBox;
        // The list box gets the game's interface, which may be null if Load was given none.
        list->mpobRenderer = pInterface;
        obj = list;
        break;
    }
    case FE_Movie: obj = new (kMemCategory_FE, "FEMovie", 0) FEMovie; break;
    case FE_ColoredImage: obj = new (kMemCategory_FE, "FEColoredImage", 0) FEColoredImage; break;
    case FE_AnimImage: obj = new (kMemCategory_FE, "FEAnimImage", 0) FEAnimImage; break;
    case FE_SimpleImage: obj = new (kMemCategory_FE, "FESimpleImage", 0) FESimpleImage; break;
    case FE_MultiImage: obj = new (kMemCategory_FE, "FEMultiImage", 0) FEMultiImage; break;
    // A type the engine has no class for becomes a plain FEObject that still keeps its type number
    // and data block.
    default: obj = new (kMemCategory_FE, "FEObject", 0) FEObject; break;
    }
    obj->Type = static_cast<FEObjType>(type);
    // The size comes from the file's table, not from the C++ type, so a type missing there has no
    // data.
    const unsigned long size = GetTypeSize(type);
    obj->SetDataSize(size);
    // Fields the file does not set read as 0.
    if (size > 0) FEngMemSet(obj->pData, 0, size);
    return obj;
}

// Goes from the object's GUID to its reference record, from there to the library by name hash, and
// to the library's object by its own GUID. If a step fails, obj and pack stay untouched.
bool FEPackageReader::FindReferencedObject(unsigned long guid, FEObject** obj, FEPackage** pack)
{
    const FELibraryRef* ref = pPack->FindLibraryReference(guid);
    FEPackage* library = ref != nullptr && pEngine != nullptr ? pEngine->FindLibrary(ref->PackNameHash) : nullptr;
    FEObject* found = library != nullptr ? library->FindObjectByGUID(ref->LibGUID) : nullptr;
    if (found == nullptr) return false;
    *obj = found;
    *pack = library;
    return true;
}

// Applies the tags in file order to pObj. The type tag must come first because it creates the
// object the others write to.
bool FEPackageReader::ReadObjectTags(const FEChunk& chunk)
{
    FETagWalker walker(chunk.pData, chunk.Size);
    FETag tag;
    for (int r; (r = walker.Next(tag)) != 0;) {
        if (r < 0) return Fail("a tag runs past its object's data");
        if (tag.ID == FETagIds::ObjType) {
            if (bObjectTyped) return Fail("an object has two types");
            if (!HasWords(tag, 1)) return Fail("an object type is cut short");
            bObjectTyped = true;
            pObj = CreateObject(Word(tag, 0));
            continue;
        }
        // Tells two cases apart: the type was read but was FE_None, or it has not been read yet.
        if (pObj == nullptr) return Fail(bObjectTyped ? "a tag of an object of no type" : "a tag comes before its object's type");
        bool ok = true;
        switch (tag.ID) {
        case FETagIds::ObjName:
            // The name is checked even when names are not kept, so a damaged file fails either
            // way.
            if (const char* name = FEBoundedText(tag.pData, tag.Size)) {
                if (bLoadObjectNames) pObj->SetName(name);
            } else {
                ok = Fail("an object name is not terminated");
            }
            break;
        case FETagIds::ObjHash:
            if (!HasWords(tag, 1)) return Fail("an object name hash is cut short");
            pObj->NameHash = Word(tag, 0);
            break;
        case FETagIds::ObjProps: ok = ReadObjectProperties(tag); break;
        case FETagIds::ObjParent: ok = ReadParent(tag); break;
        case FETagIds::ObjData:
            // Keeps the copy below inside the block. Less data than the block is fine: the rest
            // stays zero or, for a reference object, keeps the library's values.
            if (tag.Size > pObj->DataSize)
                return Fail("object 0x%08lX has %u bytes of data for a block of %lu", pObj->GUID, tag.Size, pObj->DataSize);
            // Copies whole words, read in the file's byte order; one to three bytes left over are
            // ignored.
            for (unsigned long i = 0; i < tag.Size / 4u; ++i) {
                const unsigned long w = Word(tag, i);
                FEngMemCpy(pObj->pData + 4 * i, &w, 4);
            }
            break;
        default: ok = ProcessTypeTag(tag); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool FEPackageReader::ReadObjectProperties(const FETag& tag)
{
    if (!HasWords(tag, 4)) return Fail("object properties are cut short");
    // A second tag would enter a button twice in the map and copy a reference object again.
    if (bPropsRead) return Fail("an object has two property tags");
    bPropsRead = true;
    const unsigned long guid = Word(tag, 0);
    pObj->GUID = guid;
    pObj->NameHash = Word(tag, 1);
    pObj->Flags = Word(tag, 2);
    pObj->ResourceIndex = static_cast<unsigned short>(Word(tag, 3));
    // Needs the resource requests to be read already. The value for no resource is let through.
    if (pObj->ResourceIndex != FENoResource && pObj->ResourceIndex >= pPack->NumRequests)
        return Fail("object 0x%08lX uses resource %u of %lu", guid, pObj->ResourceIndex, pPack->NumRequests);

    // A reference object is only a placeholder. It is replaced by a copy of the library's object
    // that keeps this package's identity: GUID, name hash, merged flags and resource index.
    if ((pObj->Flags & FF_ReferenceObject) != 0) {
        if (!FindReferencedObject(guid, &pRefObj, &pRefLibrary))
            return Fail("reference object 0x%08lX has no library object", guid);
        bIsReference = true;
        // Flags add up: a bit set on either side is set in the result.
        pObj->Flags |= pRefObj->Flags;
        unsigned long handle = pObj->Handle;
        unsigned long user = pObj->UserParam;
        // Without a resource of its own the object takes over the handle and user value of the
        // library's object.
        if (pObj->ResourceIndex == FENoResource) {
            handle = pRefObj->Handle;
            user = pRefObj->UserParam;
        }
        FEObject* copy = nullptr;
        if (FEGroup* group = FEObjectAs<FEGroup>(pRefObj, FE_Group))
            copy = new (kMemCategory_FE, "FEGroup", 0) FEGroup(*group, false, true);
        else
            copy = pRefObj->Clone(true);
        copy->GUID = guid;
        copy->NameHash = pObj->NameHash;
        copy->Flags = pObj->Flags;
        copy->ResourceIndex = pObj->ResourceIndex;
        copy->setHandle(handle);
        copy->UserParam = user;
        // Whatever earlier tags wrote into the placeholder goes with it, apart from the fields
        // copied above. Tags that override the library's data must follow this one.
        FEDeleteObject(pObj);
        pObj = copy;
        // Back to ids, so that chains resolve inside the copy once it is read.
        for (FEScript* s = static_cast<FEScript*>(pObj->Scripts.GetHead()); s != nullptr; s = s->GetNextScript())
            if (s->pChainTo != nullptr) s->pChainTo = reinterpret_cast<FEScript*>(s->pChainTo->ID);
    }
    // Done after the replacement, so that the map points at the copy and not at the deleted
    // placeholder.
    if ((pObj->Flags & FF_Button) != 0) {
        // CurButton counts buttons across the whole package, while the list has exactly
        // ButtonCount entries.
        if (CurButton >= ButtonCount) return Fail("button 0x%08lX is past the %lu the package counts", guid, ButtonCount);
        pPack->ButtonMap.pList[CurButton++] = pObj;
    }
    return true;
}

// Looks among objects already placed in the package, so a group has to come before its children in
// the file.
bool FEPackageReader::ReadParent(const FETag& tag)
{
    if (!HasWords(tag, 1)) return Fail("a parent is cut short");
    const unsigned long guid = Word(tag, 0);
    // Siblings usually follow each other; remembering the last group spares a search of the whole
    // tree for each.
    if (pLastParent == nullptr || pLastParent->GUID != guid) {
        FEGroup* group = FEObjectAs<FEGroup>(pPack->FindObjectByGUID(guid), FE_Group);
        if (group == nullptr) return Fail("parent 0x%08lX is not a group read before", guid);
        pLastParent = group;
    }
    // Only noted here. FinishObject adds the object to the group when it is complete.
    pParent = pLastParent;
    return true;
}

// Gives a tag to the code for the object's type. Tags unknown to that type are accepted and
// ignored, so extra tags do not stop a load.
bool FEPackageReader::ProcessTypeTag(const FETag& tag)
{
    switch (pObj->Type) {
    case FE_Image:
    case FE_ColoredImage:
    case FE_AnimImage: return ProcessImageTag(tag);
    case FE_String: return ProcessStringTag(tag);
    case FE_List: return ProcessListBoxTag(tag);
    case FE_CodeList: return ProcessCodeListBoxTag(tag);
    // A multi image takes the ordinary image tags as well, so both handlers see each tag.
    case FE_MultiImage: return ProcessImageTag(tag) && ProcessMultiImageTag(tag);
    default: return true;
    }
}

bool FEPackageReader::ProcessImageTag(const FETag& tag)
{
    // Tests the class and not one type number, since several image types share this handler.
    FEImage* image = dynamic_cast<FEImage*>(pObj);
    if (image == nullptr || tag.ID != FETagIds::ImageFlags) return true;
    if (!HasWords(tag, 1)) return Fail("image flags are cut short");
    image->ImageFlags = Word(tag, 0);
    return true;
}

bool FEPackageReader::ProcessMultiImageTag(const FETag& tag)
{
    FEMultiImage* image = FEObjectAs<FEMultiImage>(pObj, FE_MultiImage);
    if (image == nullptr) return true;
    // Entry i of both tables belongs to layer i: the tag "Mb" matches kFlags[1] and sets
    // TextureFlags[1].
    static const unsigned short kTextures[3] = {FETagIds::Layer1, FETagIds::Layer2, FETagIds::Layer3};
    static const unsigned short kFlags[3] = {FETagIds::Layer1Flags, FETagIds::Layer2Flags, FETagIds::Layer3Flags};
    for (int i = 0; i < 3; ++i) {
        if (tag.ID != kTextures[i] && tag.ID != kFlags[i]) continue;
        if (!HasWords(tag, 1)) return Fail("an image layer is cut short");
        (tag.ID == kTextures[i] ? image->hTexture[i] : image->TextureFlags[i]) = Word(tag, 0);
    }
    return true;
}

// Handles the two text tags first because their length varies. The remaining known tags hold a
// single word and share one size check below.
bool FEPackageReader::ProcessStringTag(const FETag& tag)
{
    FEString* string = FEObjectAs<FEString>(pObj, FE_String);
    if (string == nullptr) return true;
    switch (tag.ID) {
    case FETagIds::StrText: {
        short* text = WideTextCopy(tag);
        string->SetString(text);
        FEngFree(text);
        return true;
    }
    case FETagIds::StrLabel: {
        const char* label = FEBoundedText(tag.pData, tag.Size);
        if (label == nullptr) return Fail("a string label is not terminated");
        // The label text is kept only when names are wanted; its hash comes in a tag of its own
        // and is stored regardless.
        if (bLoadObjectNames) string->SetLabel(label);
        return true;
    }
    case FETagIds::StrBuffer:
    case FETagIds::StrFormat:
    case FETagIds::StrLeading:
    case FETagIds::StrMaxWidth:
    case FETagIds::StrLabelHash: break;
    default: return true;
    }
    if (!HasWords(tag, 1)) return Fail("a string tag is cut short");
    const unsigned long v = Word(tag, 0);
    switch (tag.ID) {
    case FETagIds::StrBuffer:
        // The length comes from the file, so it is limited before the buffer is sized.
        if (v > kMaxPoolChars) return Fail("a string buffer of %lu characters", v);
        string->string.SetLength(v);
        break;
    case FETagIds::StrFormat: string->Format = v; break;
    case FETagIds::StrLeading: string->Leading = static_cast<long>(v); break;
    case FETagIds::StrMaxWidth: string->MaxWidth = v; break;
    // Only the label hash is left here, as the first switch let nothing else through.
    default: string->LabelHash = v; break;
    }
    return true;
}

// List tags build on each other: the dimensions create the cells, column and row sizes fill up in
// order, and each colour tag moves on to the next cell, which the other cell tags then describe.
bool FEPackageReader::ProcessListBoxTag(const FETag& tag)
{
    FEListBox* list = FEObjectAs<FEListBox>(pObj, FE_List);
    if (list == nullptr) return true;
    const bool hasCells = list->mpstCells != nullptr;
    switch (tag.ID) {
    case FETagIds::ListDims: {
        if (!HasWords(tag, 2)) return Fail("list dimensions are cut short");
        // Held in 64 bits so that the product below cannot wrap.
        const unsigned long long columns = Word(tag, 0), rows = Word(tag, 1);
        // Each count alone sizes an array too, so each is bounded, not only the grid.
        if (columns > kMaxListCells || rows > kMaxListCells || columns * rows > kMaxListCells)
            return Fail("a list of %llu by %llu cells", columns, rows);
        list->SetNumColumns(static_cast<unsigned long>(columns));
        list->SetNumRows(static_cast<unsigned long>(rows));
        list->SetCurrentColumn(0);
        list->SetCurrentRow(0);
        // Sizes start again at the first column and row, and no cell has been entered yet.
        CurListCol = CurListRow = 0;
        CurListCell = 0xFFFFFFFFu;
        return true;
    }
    case FETagIds::ListWrap:
        if (!HasWords(tag, 1)) return Fail("a list tag is cut short");
        list->SetAutoWrap(Word(tag, 0) != 0);
        return true;
    case FETagIds::ListView:
    case FETagIds::ListSpeed:
        if (!HasWords(tag, 2)) return Fail("a list tag is cut short");
        (tag.ID == FETagIds::ListView ? list->mstViewDimensions : list->mstSelectionSpeed) = {FloatWord(tag, 0), FloatWord(tag, 1)};
        return true;
    case FETagIds::ListColumn:
    case FETagIds::ListRow: {
        if (!HasWords(tag, 2)) return Fail("a list size is cut short");
        const bool column = tag.ID == FETagIds::ListColumn;
        // Refers to the counter itself, so the shared code below advances the right one.
        unsigned long& cursor = column ? CurListCol : CurListRow;
        // Checked before the entry is fetched. With 3 columns the fourth column tag finds the
        // counter at 3 and is refused.
        if (cursor >= (column ? list->mulNumColumns : list->mulNumRows)) return Fail("a list has more sizes than its dimensions");
        FEListEntryData* entry = column ? list->GetColumnData(cursor) : list->GetRowData(cursor);
        entry->fValue = FloatWord(tag, 0);
        entry->ulJustification = Word(tag, 1);
        ++cursor;
        return true;
    }
    case FETagIds::CellColor:
    case FETagIds::CellScale:
    case FETagIds::CellResource:
    case FETagIds::CellType:
    case FETagIds::CellText:
    case FETagIds::CellUV: break;
    default: return true;
    }
    // Without this, cell tags ahead of the dimensions would reach for a cell that does not exist.
    if (!hasCells) return Fail("a list cell tag comes before the list has cells");
    FEListBoxCell* cell = list->GetCurrentCell();
    switch (tag.ID) {
    case FETagIds::CellColor:
        if (!HasWords(tag, 1)) return Fail("a cell colour is cut short");
        // The first colour tag stays on the cell chosen by the dimensions, and each later one
        // steps ahead first. A cell's colour tag must therefore come before its other tags.
        if (CurListCell == 0xFFFFFFFFu) CurListCell = 0; else { list->IncrementCellByColumn(); ++CurListCell; }
        // Fetched again, because cell still points at the one before the step.
        list->GetCurrentCell()->ulColor = Word(tag, 0);
        return true;
    case FETagIds::CellScale:
        if (!HasWords(tag, 2)) return Fail("a cell scale is cut short");
        cell->stScale = {FloatWord(tag, 0), FloatWord(tag, 1)};
        return true;
    case FETagIds::CellResource: {
        if (!HasWords(tag, 1)) return Fail("a cell resource is cut short");
        const unsigned long index = Word(tag, 0);
        // All 32 bits set means no resource, unlike the 16-bit value used for objects.
        if (index != 0xFFFFFFFFu && index >= pPack->NumRequests) return Fail("a list cell uses resource %lu of %lu", index, pPack->NumRequests);
        cell->stResource = {0, 0, index};
        return true;
    }
    case FETagIds::CellType: {
        if (!HasWords(tag, 1)) return Fail("a cell type is cut short");
        const unsigned long type = Word(tag, 0);
        if (type != FE_None && type != FE_Image && type != FE_String) return Fail("a list cell of type %lu", type);
        list->SetCellType(type);
        return true;
    }
    case FETagIds::CellText: {
        // The cell's type tag has to come before its text; a cell of another type has no place for
        // a string.
        if (cell->ulType != FE_String) return Fail("text for a list cell that holds none");
        short* text = WideTextCopy(tag);
        list->SetCellString(text);
        FEngFree(text);
        return true;
    }
    default:
        if (!HasWords(tag, 4)) return Fail("a cell rectangle is cut short");
        if (cell->ulType != FE_Image) return Fail("a rectangle for a list cell that holds no image");
        list->SetCellUV({FloatWord(tag, 0), FloatWord(tag, 1), FloatWord(tag, 2), FloatWord(tag, 3)});
        return true;
    }
}

// The first switch gives each known tag its word count, so one check covers them all before a word
// is read.
bool FEPackageReader::ProcessCodeListBoxTag(const FETag& tag)
{
    FECodeListBox* list = FEObjectAs<FECodeListBox>(pObj, FE_CodeList);
    if (list == nullptr) return true;
    unsigned long need = 0;
    switch (tag.ID) {
    case FETagIds::CodeListDims:
    case FETagIds::ListView:
    case FETagIds::CodeListStrings:
    case FETagIds::CellScale: need = 2; break;
    case FETagIds::CodeListFlags:
    case FETagIds::CodeListJustify:
    case FETagIds::CellColor: need = 1; break;
    default: return true;
    }
    if (!HasWords(tag, need)) return Fail("a code list tag is cut short");
    // b is 0 for tags of one word, whose handling below does not use it.
    const unsigned long long a = Word(tag, 0), b = need > 1 ? Word(tag, 1) : 0;
    switch (tag.ID) {
    case FETagIds::CodeListDims:
        if (a > kMaxListCells || b > kMaxListCells || a * b > kMaxListCells)
            return Fail("a code list of %llu by %llu cells", a, b);
        list->Initialize(static_cast<unsigned long>(a), static_cast<unsigned long>(b));
        break;
    case FETagIds::ListView: list->mstViewDimensions = {FloatWord(tag, 0), FloatWord(tag, 1)}; break;
    case FETagIds::CodeListStrings:
        // The pool is a by b characters. Both factors are 64 bits wide, so 0x10000 by 0x10000
        // gives 0x100000000 and is refused.
        if (a * b > kMaxPoolChars) return Fail("a string pool of %llu by %llu characters", a, b);
        list->AllocateStrings(static_cast<unsigned long>(a), static_cast<unsigned long>(b));
        break;
    case FETagIds::CodeListFlags:
        // A list may not both stop at its ends and keep its selection centred.
        if ((a & FECODELISTBOX_FLAGS_DONTWRAP) != 0 && (a & FECODELISTBOX_FLAGS_SCROLLFROMCENTER) != 0)
            return Fail("a code list both stops at its ends and scrolls from its centre (flags 0x%llX)", a);
        // Bit 0 belongs to the list and is kept; the rest comes from the file. With bit 0 set in
        // the list and 6 in the file the result is 7; with it clear and 7 in the file the result
        // is 6.
        list->mulFlags = (list->mulFlags & 1u) | (static_cast<unsigned long>(a) & ~1u);
        break;
    default:
        // Sets the same value in each visible cell that exists when the tag is read, so the
        // dimensions have to come earlier in the file.
        for (unsigned long i = 0; i < list->GetNumVisibleCells(); ++i) {
            FEListBoxCell& cell = list->mpstCells[i];
            if (tag.ID == FETagIds::CodeListJustify) cell.ulJustification = static_cast<unsigned long>(a);
            else if (tag.ID == FETagIds::CellColor) cell.ulColor = static_cast<unsigned long>(a);
            else cell.stScale = {FloatWord(tag, 0), FloatWord(tag, 1)};
        }
        break;
    }
    return true;
}
