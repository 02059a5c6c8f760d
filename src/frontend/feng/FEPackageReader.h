// Reads one package image into a live FEPackage: its objects, scripts,
// responses, buttons, resource requests and library links. Every chunk and
// tag is kept inside its parent and every count, offset, size and GUID is
// checked; a package that fails is refused with a report naming it and the
// reason, and nothing of it is kept.
#pragma once

#include "frontend/feng/FEPackageFile.h"
#include "frontend/feng/FEngStd.h"

class FEngine;
class FEGameInterface;
class FEGroup;
class FEPackage;
class FEObject;
class FEScript;
class FEKeyTrack;

// A chunk of the image: its id and its payload, which lies inside the image.
struct FEChunk {
    unsigned long ID;
    unsigned long Size;
    const unsigned char* pData;
    bool IsContainer() const { return FEIsContainerChunk(ID); }
};

// A tag of a tag stream: its id and its payload.
struct FETag {
    unsigned short ID;
    unsigned short Size;
    const unsigned char* pData;
};

// Walks the chunks that fill a payload, or the tags of a tag stream; one that
// runs past its parent is damage.
template <typename Record, unsigned long HeaderSize>
class FERecordWalker {
public:
    FERecordWalker(const unsigned char* data, unsigned long size) : mAt(data), mLeft(size) {}
    // 1: a record; 0: the end; -1: a record runs past the payload.
    int Next(Record& out)
    {
        if (mLeft == 0) return 0;
        if (mLeft < HeaderSize) return -1;
        ReadHeader(out);
        if (out.Size > mLeft - HeaderSize) return -1;
        out.pData = mAt + HeaderSize;
        mAt += HeaderSize + out.Size;
        mLeft -= HeaderSize + out.Size;
        return 1;
    }

private:
    void ReadHeader(Record& out)
    {
        if constexpr (HeaderSize == 8) {
            out.ID = FEngGetu32(mAt);
            out.Size = FEngGetu32(mAt + 4);
        } else {
            out.ID = FEngGetu16(mAt);
            out.Size = FEngGetu16(mAt + 2);
        }
    }
    const unsigned char* mAt;
    unsigned long mLeft;
};
using FEChunkWalker = FERecordWalker<FEChunk, 8>;
using FETagWalker = FERecordWalker<FETag, 4>;

// Word i of a tag's payload (the caller checks that it is there).
unsigned long FETagWord(const FETag& tag, unsigned long i);
// The NUL-terminated text at the start of `size` bytes, or null when no NUL ends it there.
const char* FEBoundedText(const unsigned char* data, unsigned long size);

class FEPackageReader {
public:
    FEPackageReader() { Reset(); }
    // The whole load of an image of `size` bytes; the package or null.
    FEPackage* Load(const void* data, unsigned long size, FEGameInterface* iface, FEngine* engine,
                    bool loadObjectNames, bool loadScriptNames, bool isLibrary);
    void Reset();

    // The first child of a container with that id, or false.
    bool FindChild(const FEChunk& parent, unsigned long id, FEChunk& out);
    unsigned long GetTypeSize(unsigned long type) const;
    FEObject* CreateObject(unsigned long type);
    bool FindReferencedObject(unsigned long guid, FEObject** obj, FEPackage** pack);

private:
    bool ReadHeaderChunk(const FEChunk& chunk);
    bool ReadTypeSizes();
    bool ReadReferencedPackagesChunk();
    bool ReadLibraryRefsChunk();
    bool ReadResourceChunk();
    bool ReadObjectChunk();
    bool ReadObject(const FEChunk& chunk);
    // Every library reference names an object of the package.
    bool CheckLibraryRefs();
    bool FinishObject();
    bool ReadPackageResponseChunk();
    bool ReadMessageTargetListChunk();
    bool LoadLibrary(const char* name, unsigned long identifier);

    bool ReadObjectTags(const FEChunk& chunk);
    bool ReadObjectProperties(const FETag& tag);
    bool ReadParent(const FETag& tag);
    bool ProcessTypeTag(const FETag& tag);
    bool ProcessStringTag(const FETag& tag);
    bool ProcessImageTag(const FETag& tag);
    bool ProcessMultiImageTag(const FETag& tag);
    bool ProcessListBoxTag(const FETag& tag);
    bool ProcessCodeListBoxTag(const FETag& tag);
    bool ReadScriptTags(const FEChunk& chunk);
    bool ReadTrackTags(const FETag& tag, FEScript* script);
    bool ReadScriptPatchTag(const FETag& tag, FEScript*& script);
    bool SelectPatchTrack(FEScript* script, unsigned long field);
    bool ReadMessageResponseTags(const FEChunk& chunk, bool packageLevel);

    // Whether a track of that many bytes at that word offset lies inside the object's data block.
    bool TrackFits(unsigned long offsetWords, unsigned long size) const;
    // Records why the package is refused; always false.
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

public:
    FEPackage* pPack;
    FEChunk pChunk;  // the root
    bool bIsLibrary;
    bool bLoadObjectNames;
    bool bLoadScriptNames;
    FEObject* pObj;
    FEGroup* pLastParent;
    FEGroup* pParent;
    bool bIsReference;
    FEObject* pRefObj;
    FEPackage* pRefLibrary;
    unsigned long CurListCol;
    unsigned long CurListRow;
    unsigned long CurListCell;
    unsigned long TypeSizeCount;
    const unsigned char* TypeSizeList;  // FETypeSize records, read in place
    FEGameInterface* pInterface;
    FEngine* pEngine;
    unsigned long ResourceCount;
    unsigned long ObjectCount;
    unsigned long ButtonCount;
    unsigned long CurButton;

private:
    // Per-script reading state.
    FEKeyTrack* pTrack;
    long TrackIndex;
    unsigned long TrackOffset;
    bool bObjectTyped;  // "Ot" read for the object being read
    bool bPropsRead;    // "OP" read for it
};
