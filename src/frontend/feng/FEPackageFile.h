// The layout of a packaged screen's file: chunk and tag ids, the records
// stored in it and the size of each object type's data block. The reader and
// our own writer both take every id, size and field order from here.
#pragma once

#include "frontend/feng/FEObject.h"

// A chunk id from its four characters in file order; a container has bit 7
// of its fourth byte set.
constexpr unsigned long FEChunkTag(const char (&s)[5], bool container = false)
{
    return static_cast<unsigned long>(static_cast<unsigned char>(s[0])) |
           static_cast<unsigned long>(static_cast<unsigned char>(s[1])) << 8 |
           static_cast<unsigned long>(static_cast<unsigned char>(s[2])) << 16 |
           static_cast<unsigned long>(static_cast<unsigned char>(s[3]) | (container ? 0x80u : 0u)) << 24;
}

// A tag id from its two characters in file order.
constexpr unsigned short FETagId(const char (&s)[3])
{
    return static_cast<unsigned short>(static_cast<unsigned char>(s[0]) | static_cast<unsigned char>(s[1]) << 8);
}

constexpr bool FEIsContainerChunk(unsigned long id) { return (id & 0x80000000u) != 0; }

namespace FEChunkId {
constexpr unsigned long Root = FEChunkTag("FEng", true);
constexpr unsigned long Header = FEChunkTag("PkHd");
constexpr unsigned long TypeSizes = FEChunkTag("TypS");
constexpr unsigned long Libraries = FEChunkTag("LibL");
constexpr unsigned long LibraryRefs = FEChunkTag("LibR");
constexpr unsigned long Resources = FEChunkTag("ResL", true);
constexpr unsigned long ResourceNames = FEChunkTag("RsNm");
constexpr unsigned long ResourceRequests = FEChunkTag("RsRq");
constexpr unsigned long Objects = FEChunkTag("ObjL", true);
constexpr unsigned long Buttons = FEChunkTag("Butn");
constexpr unsigned long Object = FEChunkTag("FObj", true);
constexpr unsigned long ObjectData = FEChunkTag("ObjD");
constexpr unsigned long Script = FEChunkTag("Scrp");
constexpr unsigned long ObjectResponses = FEChunkTag("MsgR");
constexpr unsigned long PackageResponses = FEChunkTag("PkgR");
constexpr unsigned long MessageTargets = FEChunkTag("Targ");
}  // namespace FEChunkId
static_assert(FEChunkId::Root == 0xE76E4546u && FEChunkId::Header == 0x64486B50u, "chunk ids");
static_assert(FEChunkId::Resources == 0xCC736552u && FEChunkId::Object == 0xEA624F46u, "chunk ids");

namespace FETagIds {
// Object data.
constexpr unsigned short ObjType = FETagId("Ot");
constexpr unsigned short ObjName = FETagId("On");
constexpr unsigned short ObjHash = FETagId("Oh");
constexpr unsigned short ObjProps = FETagId("OP");
constexpr unsigned short ObjParent = FETagId("PA");
constexpr unsigned short ObjData = FETagId("SA");
constexpr unsigned short ImageFlags = FETagId("If");
constexpr unsigned short Layer1 = FETagId("M1");
constexpr unsigned short Layer2 = FETagId("M2");
constexpr unsigned short Layer3 = FETagId("M3");
constexpr unsigned short Layer1Flags = FETagId("Ma");
constexpr unsigned short Layer2Flags = FETagId("Mb");
constexpr unsigned short Layer3Flags = FETagId("Mc");
constexpr unsigned short StrBuffer = FETagId("Sb");
constexpr unsigned short StrText = FETagId("St");
constexpr unsigned short StrFormat = FETagId("Sj");
constexpr unsigned short StrLeading = FETagId("Sl");
constexpr unsigned short StrMaxWidth = FETagId("Sw");
constexpr unsigned short StrLabel = FETagId("SL");
constexpr unsigned short StrLabelHash = FETagId("SH");
// List boxes.
constexpr unsigned short ListDims = FETagId("Ld");
constexpr unsigned short ListWrap = FETagId("Lw");
constexpr unsigned short ListView = FETagId("Lv");
constexpr unsigned short ListSpeed = FETagId("Ls");
constexpr unsigned short ListColumn = FETagId("Lc");
constexpr unsigned short ListRow = FETagId("Lr");
constexpr unsigned short CellColor = FETagId("Cc");
constexpr unsigned short CellScale = FETagId("Cs");
constexpr unsigned short CellResource = FETagId("Cr");
constexpr unsigned short CellType = FETagId("CT");
constexpr unsigned short CellText = FETagId("Ct");
constexpr unsigned short CellUV = FETagId("Ci");
// Code list boxes.
constexpr unsigned short CodeListDims = FETagId("LD");
constexpr unsigned short CodeListStrings = FETagId("SI");
constexpr unsigned short CodeListFlags = FETagId("Lt");
constexpr unsigned short CodeListJustify = FETagId("Lj");
// Scripts.
constexpr unsigned short ScriptName = FETagId("Sn");
constexpr unsigned short ScriptHeader = FETagId("Sh");
constexpr unsigned short ScriptChain = FETagId("Sc");
constexpr unsigned short TrackInfo = FETagId("FI");
constexpr unsigned short TrackOffset = FETagId("To");
constexpr unsigned short TrackKeys = FETagId("Kd");
constexpr unsigned short ScriptEvents = FETagId("EV");
// Script patches of a reference object.
constexpr unsigned short PatchScript = FETagId("SI");
constexpr unsigned short PatchLength = FETagId("Sl");
constexpr unsigned short PatchFlags = FETagId("Sf");
constexpr unsigned short PatchTrack = FETagId("Ti");
constexpr unsigned short PatchInterp = FETagId("Tt");
constexpr unsigned short PatchAction = FETagId("Ta");
constexpr unsigned short PatchBaseKey = FETagId("Tb");
// Responses.
constexpr unsigned short RespMessage = FETagId("Mi");
constexpr unsigned short RespCount = FETagId("MC");
constexpr unsigned short RespId = FETagId("Ri");
constexpr unsigned short RespParam = FETagId("Ru");
constexpr unsigned short RespString = FETagId("Rs");
constexpr unsigned short RespTarget = FETagId("Rt");
// Message target lists.
constexpr unsigned short TargetCount = FETagId("Tc");
constexpr unsigned short TargetList = FETagId("Mt");
}  // namespace FETagIds

// The oldest file version the engine reads.
constexpr unsigned long FEPackageMinVersion = 0x00020000u;
// Bytes of the header before the package name.
constexpr unsigned long FEPackageHeaderFixedSize = 24;
// The script every object starts with: FEHashUpper("Init").
constexpr unsigned long FEScriptInitID = 0x001744B3u;
// The resource index of an object without one.
constexpr unsigned short FENoResource = 0xFFFF;

// Each object type's data block size, as listed in "TypS".
struct FETypeSize {
    unsigned long ID;
    unsigned long Size;
};
static_assert(sizeof(FETypeSize) == 8, "file record");

// A reference from an object of this package into a library package.
struct FELibraryRef {
    unsigned long ObjGUID;
    unsigned long PackNameHash;
    unsigned long LibGUID;
};
static_assert(sizeof(FELibraryRef) == 12, "file record");

// A resource the game loads for the package. In the file pFilename is a
// byte offset into the name block; the reader makes it a pointer.
struct FEResourceRequest {
    unsigned long ID;
    const char* pFilename;
    unsigned long Type;
    unsigned long Flags;
    unsigned long Handle;
    unsigned long UserParam;
};
static_assert(sizeof(FEResourceRequest) == 24, "file record");

// A timed message of a script, as stored ("EV").
static_assert(sizeof(FEEvent) == 12, "file record");

// Words of an object's "OP" tag and of a track's "FI" tag.
constexpr unsigned long FEObjPropsSize = 16;
constexpr unsigned long FETrackInfoSize = 8;
constexpr unsigned long FEScriptHeaderSize = 16;

struct FEAnimImageData : FEImageData {
    unsigned long FrameNumber;
};
static_assert(sizeof(FEAnimImageData) == 88, "data block layout");

// The data block size of the engine's own object types.
constexpr unsigned long FEObjTypeDataSize(unsigned long type)
{
    switch (type) {
    case FE_Image: return sizeof(FEImageData);
    case FE_ColoredImage: return sizeof(FEColoredImageData);
    case FE_AnimImage: return sizeof(FEAnimImageData);
    case FE_MultiImage: return sizeof(FEMultiImageData);
    default: return sizeof(FEObjData);
    }
}

// The identifier a library package answers to: the upper-case hash of its
// file name without the first two characters.
unsigned long FELibraryIdentifier(const char* filename);
