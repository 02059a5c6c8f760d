// A car's description: its type, level-of-detail ranges, one part per slot,
// custom paints, vinyl layers, skin hashes and body-morph state.
#pragma once

#include "cars/CarPaintPart.h"
#include "cars/CarPartDatabase.h"
#include "cars/Kurvik.h"
#include "cars/PresetCar.h"
#include "render/RenderConnPackets.h"

// Describes one car by the part fitted in each slot and by state beside the parts: paints,
// composite hashes, body shape and a packed stack of vinyl layers. The layer calls reach live
// entries below mNumVinylLayers, and the mirror bits run parallel to them. A part in the vector
// vinyl slot takes the place of the stack for the count, the part, colour and transform getters
// and the checksum. Part pointers are borrowed: the defaulted destructor frees none of them.
struct VinylColorPartInfo {
    DBCarPart* hue;
    unsigned char saturation;
    unsigned char brightness;
};

// One entry of the layer stack: a vinyl, its four colours and its placement. Entries are moved,
// cleared and summed as raw bytes, so they must stay trivially copyable.
struct VinylLayerPartInfo {
    DBCarPart* vinyl;
    VinylColorPartInfo colors[4];
    PackedVinylTransform transform;
};
// With 4-byte pointers this is 4 for the vinyl, 4 * 8 for the colours (each 6 bytes padded to 8)
// and 8 for the transform. The layer checksum reads an entry as 44 / 4 = 11 whole words, so a size
// that is no multiple of 4 would leave bytes out of it.
static_assert(sizeof(VinylLayerPartInfo) == 44);

class FECarRecord;

class RideInfo {
public:
    RideInfo();
    RideInfo(CarType type, int, int, int);
    RideInfo(const RideInfo& other);
    RideInfo& operator=(const RideInfo& other);
    ~RideInfo() = default;
    void Copy(const RideInfo& other);

    void Init(CarType type, CarRenderUsage usage, int, int, int forceLowRez);
    void SetStockParts();
    void SetRandomPaint();
    void SetUpgradePart(int slot, int level);
    DBCarPart* FindPartWithLevel(CarType type, int slot, int level);
    void FillWithPreset(const PresetCar* preset);
    void FillWithPreset(unsigned int presetNameHash);
    void FillWithPreset(const PresetSkin* skin);
    // Prints the car as a preset for the preset tools to the debug output.
    void DumpForPreset(FECarRecord* record);

    void SetPart(int slot, DBCarPart* part, bool update = true);
    DBCarPart* GetPart(int slot) const;
    void UpdatePartsEnabled();
    bool IsPartEnabled(int slot) const;
    DBCarPart* GetPreviewPart() const { return PreviewPart; }
    void SetPreviewPart(DBCarPart* part) { PreviewPart = part; }
    bool IsPartValidForSlot(int slot, DBCarPart* part);
    // The answer is a constant false and the two output pointers are not written, so a caller must
    // not read ranges from them.
    bool GetSpecialLODRangeForCarSlot(int, int*, int*, bool) const { return false; }

    unsigned int GetSkinNameHash() const;
    void SetCompositeNameHash(int n, bool);
    void SetCompositeSkinNameHash(unsigned int hash);
    void SetCompositeLogoNameHash(unsigned int hash) { mCompositeLogoHash = hash; }
    void SetCompositeCTKNameHash(unsigned int hash) { mCompositeCTKHash = hash; }
    // Tests for a part in the slot, not for a composite hash; the two are stored separately.
    bool HasSpecificPrecompositeVinyl() const { return GetPart(CARSLOTID_VINYL_SPECIFIC) != nullptr; }
    bool HasGenericPrecompositeVinyl() const { return GetPart(CARSLOTID_VINYL_GENERIC) != nullptr; }
    unsigned int GetSpecificPrecompositeSkinNameHash() const;
    unsigned int GetGenericPrecompositeSkinNameHash() const;

    static int GetMaxVinylLayers() { return kMaxVinylLayers; }
    static int GetMaxVinylColors() { return 4; }
    int GetNumVinylLayers() const;
    void InsertVinylLayer(unsigned char layer);
    void DeleteVinylLayer(unsigned char layer);
    void OpenVinylLayer(unsigned char layer);
    // Only the flag is cleared; mVinylEditLayer keeps its number. OpenVinylLayer refuses while the
    // flag is set, so this has to come before another layer can be opened.
    void CloseVinylLayer() { mEditingVinyl = 0; }
    void SetVinylPart(unsigned char layer, DBCarPart* part);
    DBCarPart* GetVinylPart(unsigned char layer) const;
    void SetVinylColorHuePart(unsigned char layer, unsigned char color, DBCarPart* part);
    DBCarPart* GetVinylColorHuePart(unsigned char layer, unsigned char color) const;
    void SetVinylColorSaturation(unsigned char layer, unsigned char color, unsigned char value);
    unsigned char GetVinylColorSaturation(unsigned char layer, unsigned char color) const;
    void SetVinylColorBrightness(unsigned char layer, unsigned char color, unsigned char value);
    unsigned char GetVinylColorBrightness(unsigned char layer, unsigned char color) const;
    void SetVinylTransform(unsigned char layer, const PackedVinylTransform& transform);
    PackedVinylTransform GetVinylTransform(unsigned char layer) const;
    void SetVinylMirror(unsigned char layer, bool mirror);
    bool GetVinylMirror(unsigned char layer) const;
    unsigned int GetVinylAllLayersChecksum() const;

    // Keeps a copy of the paint; null forgets it.
    void SetCustomPaint(unsigned char index, CarPaintPart* paint);
    void GetCustomPaintInfo(unsigned char index, CarPaintPart** paint);
    eLightMaterial* GetCustomPaint(unsigned char index);
    // The range test stands first, so an index of 2 or more gives false without reading past the
    // two flags.
    bool IsCustomPaintValid(unsigned char index) const { return index <= 1 && mCustomPaintValid[index]; }

    CarType Type = CARTYPE_NONE;
    signed char InstanceIndex = 0;
    signed char Initialized = 0;
    signed char ForceLowRez = 0;
    signed char loadedFE = 0;

    int mMinLodLevel = 0, mMaxLodLevel = 0, mMinFELodLevel = 0, mMaxFELodLevel = 0, mMaxLicenseLodLevel = 0,
        mMinTrafficDiffuseLodLevel = 0, mMinShadowLodLevel = 0, mMaxShadowLodLevel = 0, mMaxExhaustLodLevel = 0,
        mMaxTireLodLevel = 0, mMaxBrakeLodLevel = 0, mMaxSpoilerLodLevel = 0, mMaxRoofScoopLodLevel = 0,
        mMinReflectionLodLevel = 0, mMaxInteriorLodLevel = 0, mMinInteriorLodLevel = 0;

    unsigned int mCompositeSkinHash = 0, mCompositeLogoHash = 0, mCompositeCTKHash = 0, mCompositeWheelHash = 0,
                 mCompositeSpinnerHash = 0;

    // Indexed by slot id, with null for an empty slot. The vector vinyl entry also decides whether
    // the layer getters answer from this table or from mVinylLayers.
    DBCarPart* mPartsTable[CARSLOTID_NUM] = {};
    signed char mPartsEnabled[CARSLOTID_NUM] = {};
    DBCarPart* PreviewPart = nullptr;
    bool kurvikLoad = false;
    // Paints are held by value, with their validity kept apart in mCustomPaintValid; an entry can
    // be read while its flag is false, as the preset dump does.
    CarPaintPart mCustomPaints[2];
    bool mCustomPaintValid[2] = {};
    unsigned char mCarPaintHandle = 0xFF;
    unsigned char mLogoPaintHandle = 0xFF;
    int mMyCarLoaderHandle = 0;
    CarRenderUsage mMyCarRenderUsage = CarRenderUsage_Player;
    unsigned char mSpecialLODBehavior = 0;
    float mRideHeightDrop = 0.0f;

    // Live layers fill indices 0 to mNumVinylLayers - 1 without gaps. Inserting and deleting shift
    // the entries to keep it so, and zero the entry that is opened or vacated.
    VinylLayerPartInfo mVinylLayers[kMaxVinylLayers] = {};
    // Bit i belongs to layer i, so the bits have to shift along with the entries whenever a layer
    // is inserted or deleted.
    unsigned int mVinylMirrorBits = 0;
    unsigned int mVinylFlippedBits = 0;
    unsigned char mNumVinylLayers = 0;
    // Tells which layer is being edited only while mEditingVinyl is set, though its value counts
    // in the layer checksum either way.
    unsigned char mVinylEditLayer = 0;
    unsigned char mEditingVinyl = 0;
    unsigned char mFastVinyl = 0;

    Kurvik mKurvik;

private:
    void SetDamageParts(int firstArea, int lastArea, unsigned int prefixHash);
    void SetVinylLayerFromPreset(int layer, const VinylLayer& source);
    // Looked up from Type on each call rather than cached, so it follows a change of Type.
    const CarTypeInfo* TypeInfo() const { return GetCarTypeInfo(Type); }
};
