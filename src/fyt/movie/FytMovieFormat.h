// Record layouts of a UI movie's two images: the animation image (".fyt") and
// its constant file (".const"). The runtime uses both in place: relocation
// turns stored offsets into addresses, linking binds character indices,
// unrelocation gives the stored bytes back.
//
// Byte order: every field is in the host's own order, like every data image of
// the game: the 16-bit fields (hit-test indices, glyph entries, a
// define-function record's register count and flags) and the action streams'
// unpadded operands (0x77, 0xA3, 0xB4, 0xB6, 0xB7) included; handlers read an
// unpadded operand byte by byte, at any alignment. Records start 4-aligned,
// and each image is placed at a 4-aligned address. An offset
// is a distance from the start of the file that holds the field; 0 is null
// and stays null in both directions. Strings are NUL-terminated 8-bit text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fyt/FytSharedPtr.h"

class FytNativeHash;
class FytFile;
class FytCIH;
class FytDisplayList;
class QxStringC;
struct FytPseudoDisplayList;
class FytRenderableGeometry;
class FytRenderingContext;
class FytRenderItem;
struct FytConstFile;
enum FytMaskRenderOperation : int32_t;

// The image header: "Fyt Data:1:7:4", 0x1A, 0x00. Only bytes 10 and 11 are read.
constexpr std::size_t kFytImageHeaderSize = 16;
// The marker a stored character holds in place of its parent.
constexpr uint32_t kFytParentMarker = 0x09876543u;

enum FytCharacterType {
    FytCharacterType_Shape = 1,
    FytCharacterType_Text = 2,
    FytCharacterType_Font = 3,
    FytCharacterType_Button = 4,
    FytCharacterType_Sprite = 5,
    FytCharacterType_Sound = 6,
    FytCharacterType_Bitmap = 7,
    FytCharacterType_Morph = 8,
    FytCharacterType_Animation = 9,
    FytCharacterType_StaticText = 10,
    FytCharacterType_None = 11,
    FytCharacterType_Video = 12,
    FytCharacterType_Level = 15,
    FytCharacterType_CustomControl = 16,
};

struct FytRect {
    float fLeft, fTop, fRight, fBottom;
};
struct FytMatrix {
    float a, b, c, d, tx, ty;

    // Each does nothing for a null source; the inverse fails, leaving this
    // matrix as it was, for a matrix that cannot be inverted.
    void FytMatrixCopy(const FytMatrix* other);
    bool FytMatrixInverse(const FytMatrix* m);
};
struct FytFloatArrayCXForm {
    float scale[4];
    float translate[4];
};
struct FytUint32CXForm {
    uint32_t nScale, nBias;
};
static_assert(sizeof(FytRect) == 16 && sizeof(FytMatrix) == 24 && sizeof(FytFloatArrayCXForm) == 32 &&
              sizeof(FytUint32CXForm) == 8);

struct FytCharacterAnimation;

// The header every character record starts with. The flags half-word means
// different things by kind; read it through the masks below.
struct FytCharacter {
    int32_t eType;
    FytCharacterAnimation* pParentAnim;
    uint16_t m_nRef;
    uint16_t mFlags;
    FytSharedPtr<FytFile> m_pAnimFile;

    // Shapes.
    static constexpr uint16_t kShapeNotLoaded = 0x8000;
    static constexpr uint16_t kShapeTextIDMask = 0x7FFF;
    // Bitmaps.
    static constexpr uint16_t kBitmapLoaded = 0x8000;
    static constexpr uint16_t kBitmapBinded = 0x4000;
    // Every other kind.
    static constexpr uint16_t kDynamic = 0x8000;

    // Resets the runtime fields after relocation.
    void SetupCharacter();
    // Counted users (instances, render items, other movies' imports): the
    // last one drops the character's reference to its file.
    void AddCharacterReference();
    void ReleaseCharacterReference();
    void ReleaseAnimationFile();

    // A shape records one element of the context's current transform and
    // colour; the other kinds draw nothing themselves.
    void render(FytRenderingContext* ctx, FytMaskRenderOperation op, int maskDepth, const FytRenderItem* item) const;
    // Shapes and static text widen rect by their bounds under m.
    void GetBoundingRect(FytRenderingContext* ctx, const FytMatrix* m, FytRect* rect) const;
    // Loads the textures a shape needs on its first draw.
    void LoadResourcesFromCharacter();
};
static_assert(sizeof(FytCharacter) == 16 && offsetof(FytCharacter, mFlags) == 10 &&
              offsetof(FytCharacter, m_pAnimFile) == 12);

struct FytCharacterShape {
    FytCharacter base;
    FytRect rBounds;
    FytRenderableGeometry* pRenderUnit;  // stored: the character's own index
};

enum FytStringAlignment {
    FytStringAlignment_Left = 0,
    FytStringAlignment_Right = 1,
    FytStringAlignment_Center = 2,
    FytStringAlignment_None = 3,
    FytStringAlignment_Justify = 4,
};

struct FytCharacterText {
    FytCharacter base;
    FytRect rBounds;
    int32_t nFontID;
    int32_t eAlignment;
    uint32_t nColour;
    float fFontHeight;
    int32_t bReadOnly;
    int32_t bMultiLine;
    int32_t bWordWrap;
    const char* szInitialText;
    const char* szVariable;
};

struct FytCharacterFont {
    FytCharacter base;
    const char* szName;
    int32_t nGlyphs;
    FytCharacter** apGlyphs;  // indices until linked
};

enum FytCharacterButtonRecordState {
    FytCharacterButtonRecordState_Up = 0x1,
    FytCharacterButtonRecordState_Over = 0x2,
    FytCharacterButtonRecordState_Down = 0x4,
    FytCharacterButtonRecordState_HitTest = 0x8,
};

struct FytCharacterButtonRecord {
    uint32_t eStates;
    FytCharacter* pCharacter;  // index until linked
    int32_t nLayer;
    FytMatrix matrix;
    FytFloatArrayCXForm cxform;
};

struct FytActionConditionBlock {
    uint32_t nConditions;
    unsigned char* actions;
};

// Each a sound character index, 0 for none; addresses once linked.
struct FytCharacterButtonSound {
    FytCharacter* pOverUpToIdle;
    FytCharacter* pIdleToOverUp;
    FytCharacter* pOverUpToOverDown;
    FytCharacter* pOverDownToOverUp;
};

struct FytCharacterButton {
    FytCharacter base;
    int32_t bIsMenu;
    FytRect mHitTestBoundingRect;
    int32_t mHitTestTriangles;
    int32_t mHitTestVertexCount;
    float* mHitTestVertexTable;      // x, y pairs
    int16_t* mHitTestIndexTable;     // three per triangle
    int32_t nButtonRecords;
    FytCharacterButtonRecord* aButtonRecords;
    int32_t nActionConditions;
    FytActionConditionBlock* aActionConditions;
    FytCharacterButtonSound* pButtonSound;
};

// A timeline: the root movie's and every sprite's.
struct FytFrame;
struct FytMovie {
    int32_t nFrames;
    FytFrame* aFrames;
    FytNativeHash* phLabels;  // stored 0; the frame-label hash in memory

    void resolve(unsigned char* pBase, FytConstFile* pConstFile, long* pnCurrentConstantIndex);
    void unresolve(unsigned char* pBase, long* pnCurrentConstantIndex);

    // Playing a frame (0-based): its controls on the clip's display list, its
    // place and remove controls on a scratch list, its actions run or queued.
    void doFrameControls(FytDisplayList* list, FytCIH* clip, int frame) const;
    void DoTemporaryFrameControls(FytPseudoDisplayList* list, int frame) const;
    void runFrameActions(FytCIH* clip, int frame) const;
    void queueFrameActions(FytCIH* clip, int frame) const;
    // The frame of a label, or -1.
    int labelToFrame(const QxStringC* label) const;
};

struct FytCharacterSprite {
    FytCharacter base;
    FytMovie movie;
};

// Sounds and bitmaps: stored, the character's own index; in memory the host's handle.
struct FytCharacterSound {
    FytCharacter base;
    void* zID;
};
struct FytCharacterBitmap {
    FytCharacter base;
    void* zID;
};

struct FytCharacterMorph {
    FytCharacter base;
    FytCharacter* pStartCharacter;  // indices until linked
    FytCharacter* pEndCharacter;
};

struct FytImport {
    const char* szFile;
    const char* szName;
    int32_t nID;
    FytSharedPtr<FytFile> file;  // stored 0
};

struct FytExport {
    const char* szName;
    int32_t nID;  // negative in memory once its class definition has run
};

// The main character of every movie, entry 0 of its own table.
struct FytCharacterAnimation {
    FytCharacter base;
    FytMovie movie;
    int32_t nCharacters;
    FytCharacter** apCharacters;  // 0: an empty slot (one an import fills)
    uint32_t nWidth;
    uint32_t nHeight;
    uint32_t nMillisecondsPerFrame;
    int32_t nImports;
    FytImport* aImports;
    int32_t nExports;
    FytExport* aExports;
    int32_t nCurrentConstantIndex;

    void Resolve(void* pFytData, FytConstFile* pConstFile, void* pUserData, FytSharedPtr<FytFile> file);
    void Fixup(void* pFytData, FytConstFile* pConstFile, void* pUserData, FytSharedPtr<FytFile> file);
    // Binds the character indices of the movie whose main character is given.
    static void Link(FytCharacter* character, void* pUserData);
    void Unresolve(void* pFytData);

    long IsImport(int index) const;
    long UnmapCharacter(const FytCharacter* character) const;
    long GetIDFromImportFile(long importPosition) const;

    // Init actions run once per load: those of the sprites placed inside the
    // character first, then the character's own.
    void ExecuteInitActions(FytCIH* clip, long id);
    void ExecuteInitAction(FytCIH* clip, long id);
    void ExportClassDefinitionAssets(FytCIH* clip);
    void ResetInitIndicators();
    void ClearCharacterList();
    void IncCharacterList(const FytSharedPtr<FytFile>& file);
};

struct FytCharacterGlyphEntry {
    int16_t nIndex;
    int16_t nAdvance;
};

struct FytCharacterStaticTextRecords {
    int32_t nFontID;
    FytFloatArrayCXForm cxform;
    float fXOffset;
    float fYOffset;
    float fScale;
    int32_t nGlyphs;
    FytCharacterGlyphEntry* aGlyphs;
};

struct FytCharacterStaticText {
    FytCharacter base;
    FytRect rBounds;
    FytMatrix matrix;
    int32_t nFontRecords;
    FytCharacterStaticTextRecords* aRecords;
};

// Kind data lengths, and the records' own sizes.
static_assert(sizeof(FytCharacterShape) == 16 + 20 && offsetof(FytCharacterShape, pRenderUnit) == 32);
static_assert(sizeof(FytCharacterText) == 16 + 52 && offsetof(FytCharacterText, nFontID) == 32 &&
              offsetof(FytCharacterText, szInitialText) == 60 && offsetof(FytCharacterText, szVariable) == 64);
static_assert(sizeof(FytCharacterFont) == 16 + 12 && offsetof(FytCharacterFont, apGlyphs) == 24);
static_assert(sizeof(FytCharacterButton) == 16 + 56 && offsetof(FytCharacterButton, mHitTestTriangles) == 36 &&
              offsetof(FytCharacterButton, mHitTestIndexTable) == 48 &&
              offsetof(FytCharacterButton, aButtonRecords) == 56 &&
              offsetof(FytCharacterButton, aActionConditions) == 64 &&
              offsetof(FytCharacterButton, pButtonSound) == 68);
static_assert(sizeof(FytCharacterSprite) == 16 + 12);
static_assert(sizeof(FytCharacterSound) == 16 + 4 && sizeof(FytCharacterBitmap) == 16 + 4);
static_assert(sizeof(FytCharacterMorph) == 16 + 8 && offsetof(FytCharacterMorph, pEndCharacter) == 20);
static_assert(sizeof(FytCharacterAnimation) == 16 + 52 && offsetof(FytCharacterAnimation, nCharacters) == 28 &&
              offsetof(FytCharacterAnimation, nWidth) == 36 &&
              offsetof(FytCharacterAnimation, nMillisecondsPerFrame) == 44 &&
              offsetof(FytCharacterAnimation, aImports) == 52 && offsetof(FytCharacterAnimation, aExports) == 60 &&
              offsetof(FytCharacterAnimation, nCurrentConstantIndex) == 64);
static_assert(sizeof(FytCharacterStaticText) == 16 + 48 && offsetof(FytCharacterStaticText, matrix) == 32 &&
              offsetof(FytCharacterStaticText, nFontRecords) == 56 &&
              offsetof(FytCharacterStaticText, aRecords) == 60);
static_assert(sizeof(FytCharacterButtonRecord) == 68 && offsetof(FytCharacterButtonRecord, matrix) == 12 &&
              offsetof(FytCharacterButtonRecord, cxform) == 36);
static_assert(sizeof(FytActionConditionBlock) == 8 && sizeof(FytCharacterButtonSound) == 16);
static_assert(sizeof(FytCharacterStaticTextRecords) == 56 && offsetof(FytCharacterStaticTextRecords, fXOffset) == 36 &&
              offsetof(FytCharacterStaticTextRecords, nGlyphs) == 48 &&
              offsetof(FytCharacterStaticTextRecords, aGlyphs) == 52);
static_assert(sizeof(FytCharacterGlyphEntry) == 4 && sizeof(FytImport) == 16 && sizeof(FytExport) == 8);
static_assert(sizeof(FytMovie) == 12);

// The kind data length of a character kind the runtime relocates; 0 for the others.
std::size_t FytCharacterRecordSize(int32_t type);

struct FytFrame {
    int32_t nControls;
    struct FytControl** apControls;  // in execution order
};
static_assert(sizeof(FytFrame) == 8);

enum FytControlType {
    FytControlType_DoAction = 1,
    FytControlType_FrameLabel = 2,
    FytControlType_PlaceObject2 = 3,
    FytControlType_RemoveObject2 = 4,
    FytControlType_BackgroundColour = 5,
    FytControlType_StartSound = 6,
    FytControlType_StartSoundStream = 7,
    FytControlType_DoInitAction = 8,
    FytControlType_PlaceObject3 = 9,
};

enum FytPlaceObjectFlags {
    FytPlaceObjectFlags_Move = 0x01,
    FytPlaceObjectFlags_Character = 0x02,
    FytPlaceObjectFlags_Matrix = 0x04,
    FytPlaceObjectFlags_CXForm = 0x08,
    FytPlaceObjectFlags_Ratio = 0x10,
    FytPlaceObjectFlags_Name = 0x20,
    FytPlaceObjectFlags_DefineClip = 0x40,
    FytPlaceObjectFlags_Actions = 0x80,
};

struct FytControl {
    int32_t eType;
};

struct FytControlDoAction {
    int32_t eType;
    unsigned char* actions;
};
struct FytControlFrameLabel {
    int32_t eType;
    const char* szLabel;
};
// RemoveObject2 (nDepth), BackgroundColour (nColour), StartSound and
// StartSoundStream (nID): one word of kind data.
struct FytControlWord {
    int32_t eType;
    int32_t nValue;
};
struct FytControlDoInitAction {
    int32_t eType;
    int32_t nSpriteID;  // negative in memory once run
    unsigned char* actions;
};

struct FytEventActionBlock {
    uint32_t nTriggers;
    int32_t nKeyCode;
    unsigned char* actions;
};
struct FytEventActionSet {
    int32_t nEventActions;
    FytEventActionBlock* aEventActions;
};

struct FytControlPlaceObject2 {
    int32_t eType;
    uint32_t eFlags;
    int32_t nDepth;
    int32_t nCharacterID;  // -1: modifies the instance at nDepth
    FytMatrix matrix;
    FytUint32CXForm ncxform;
    float fRatio;
    const char* szName;
    int32_t nClipDepth;
    FytEventActionSet* pActions;
};

struct FytFilter {
    uint32_t mnFilterID;
};

struct FytControlPlaceObject3 {
    FytControlPlaceObject2 place;
    int32_t nBlendMode;  // -1: none
    uint32_t nNumFilters;
    FytFilter** ppFilters;
};

static_assert(sizeof(FytControlDoAction) == 8 && sizeof(FytControlFrameLabel) == 8 && sizeof(FytControlWord) == 8 &&
              sizeof(FytControlDoInitAction) == 12);
static_assert(sizeof(FytEventActionBlock) == 12 && sizeof(FytEventActionSet) == 8);
static_assert(sizeof(FytControlPlaceObject2) == 64 && offsetof(FytControlPlaceObject2, matrix) == 16 &&
              offsetof(FytControlPlaceObject2, ncxform) == 40 && offsetof(FytControlPlaceObject2, szName) == 52 &&
              offsetof(FytControlPlaceObject2, pActions) == 60);
static_assert(sizeof(FytControlPlaceObject3) == 76 && offsetof(FytControlPlaceObject3, nBlendMode) == 64 &&
              offsetof(FytControlPlaceObject3, ppFilters) == 72);

// The record size of a control type; 0 for an unknown type.
std::size_t FytControlRecordSize(int32_t type);

// One constant: its kind (a value kind) and a 4-byte value read by kind.
struct FytConstantTable {
    uint32_t eType;
    union {
        uint32_t szString;  // offset in the constant file
        float fFloat;
        int32_t nInteger;
        int32_t nRegister;
        int32_t bBoolean;
        int32_t nLookup;
    };
};
static_assert(sizeof(FytConstantTable) == 8);

// "Fyt constant file", 0x1A, 0x00, 0x00.
constexpr char kFytConstFileMagic[20] = {'F', 'y', 't', ' ', 'c', 'o', 'n', 's', 't', 'a', 'n', 't',
                                         ' ', 'f', 'i', 'l', 'e', 0x1A, 0, 0};

struct FytConstFile {
    char aMagic[20];
    FytCharacterAnimation* pMainCharacter;  // an offset in the animation image
    int32_t nConstants;
    FytConstantTable* aConstants;  // an offset in the constant file
};
static_assert(sizeof(FytConstFile) == 32 && offsetof(FytConstFile, pMainCharacter) == 20 &&
              offsetof(FytConstFile, aConstants) == 28);

// Null stays null; otherwise base + stored offset, and back.
template <class T> inline T* FytResolve(T* stored, const void* base)
{
    return stored ? reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) + reinterpret_cast<uintptr_t>(stored))
                  : nullptr;
}
template <class T> inline T* FytUnResolve(T* address, const void* base)
{
    return address ? reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(base))
                   : nullptr;
}

// The format version of a movie image: byte 11 minus '0' when byte 10 is ':', else 6.
long FytImageSwfVersion(const void* image);
