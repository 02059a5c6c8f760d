// Car skin compositing through the renderer's stamps.
#include "cars/CarSkinManager.h"

#include <cstdio>
#include <cstring>

#include "attrib/AttribHash.h"
#include "attrib/Collection.h"
#include "attrib/RefSpec.h"
#include "cars/CarSkinTextures.h"
#include "cars/UsedCarTextureInfo.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/hash/UCrc32.h"
#include "core/hash/bStringHash.h"
#include "database/carstable/FECarImageRecords.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManager.h"
#include "main/GameFlowManager.h"
#include "render/PaintTextureDXT.h"
#include "render/PaintTextures.h"
#include "render/StampManager.h"
#include "render/TexturePack.h"

// Builds a car's skin, gloss, logo and CTK textures by queuing stamps, each a stack of texture
// chunks drawn into one target. Initialize picks the work for a ride, and repeated DoTask calls
// then step through queuing, waiting and finishing until 2 comes back. The stamps share one
// gradient texture, made before the first of them and destroyed by the callback of the last.
// Specific precomposited skins skip the stamps and are copied straight into the target. When
// textures are unloaded, the notify methods drop the task and the checksums tied to them.
CarSkinManager gCarSkinManager;

namespace {
constexpr unsigned char kChunkPlain = 3;
constexpr unsigned char kChunkPart = 0x11;
constexpr unsigned char kChunkPaint = 5;
constexpr unsigned char kChunkGradientPaint = 0x41;
constexpr unsigned char kChunkGradientAlpha = 0x23;
constexpr unsigned int kPaletteColoursKey = 0x5200D04Au;
constexpr unsigned int kFallbackGradientColour = 0xFFFF0000u;

// Hash 0 means no texture and gives null, so callers can pass the hash of an absent part.
TextureInfo* Texture(unsigned int hash) { return hash != 0 ? GetTextureInfo(hash, 0, 0) : nullptr; }
// Carries on hashing from the given value, so the hash of a name becomes the hash of that name
// with _AMASK on its end.
unsigned int Mask(unsigned int hash) { return bStringHash("_AMASK", hash); }

// Null when the front end or the profile is missing. Callers then go on without a paint record.
FEPlayerCarDB* CarStable()
{
    FEManager* fe = FEManager::mInstance;
    GlobalProfile* profile = fe ? fe->GetGlobalProfile() : nullptr;
    return profile ? profile->GetCarStable() : nullptr;
}

// Base skin, then the part skins layered over it.
void SetBaseAndParts(eStampDef& def, RideInfo* ride, unsigned int base, bool masks)
{
    // Chunk 0 is the base and chunks 1 to 4 the parts. StampLightmap counts on 5 and 6 staying
    // free for paint and vinyl.
    def.mStampChunkArray[0].mFlags = kChunkPlain;
    def.mStampChunkArray[0].mTextureInfo = Texture(base);
    const unsigned int parts[4] = {GetHoodHash(ride), GetSpoilerHash(ride), GetBumperHash(ride), GetScoopHash(ride)};
    for (int i = 0; i < 4; ++i) {
        def.mStampChunkArray[1 + i].mFlags = kChunkPart;
        // The zero test must come before Mask: masking 0 would hash the bare suffix, and the
        // result would no longer read as an absent part. An absent part keeps its chunk with a
        // null texture, so the later chunks hold their places.
        def.mStampChunkArray[1 + i].mTextureInfo = parts[i] != 0 ? Texture(masks ? Mask(parts[i]) : parts[i]) : nullptr;
    }
}

CarBaseModelName ModelName(RideInfo* ride) { return CarBaseModelName(GetCarTypeInfo(ride->Type)); }
}  // namespace

// Copies the pixels, converting between DXT1 and 32-bit where the two formats differ. It returns
// false, with the target untouched, for any other pair of formats or when the size test fails.
bool CopyPrecompositeTexture(TextureInfo* target, TextureInfo* source)
{
    const int type = target->ImageCompressionType, from = source->ImageCompressionType;
    if (type == from) {
        bAssertMsg(target->BaseImageSize >= source->BaseImageSize, "pCarSkinTexture->BaseImageSize >= pCarPaintTexture->BaseImageSize");
        if (target->BaseImageSize < source->BaseImageSize) return false;
        std::memcpy(target->ImageData, source->ImageData, static_cast<size_t>(target->BaseImageSize));
    } else if (type == TEXCOMP_32BIT && from == TEXCOMP_DXTC1) {
        bAssertMsg(target->BaseImageSize >= source->BaseImageSize, "pCarSkinTexture->BaseImageSize >= pCarPaintTexture->BaseImageSize");
        if (target->BaseImageSize < source->BaseImageSize) return false;
        UncompressDXT(target->ImageData, source->ImageData, source->Width, source->Height);
    } else if (type == TEXCOMP_DXTC1 && from == TEXCOMP_32BIT) {
        // DXT1 packs 16 texels into 8 bytes where 32-bit needs 64, hence the eighth: a 256 x 256
        // source of 262144 bytes needs 32768 in the target.
        bAssertMsg(target->BaseImageSize >= source->BaseImageSize / 8, "pCarSkinTexture->BaseImageSize >= pCarPaintTexture->BaseImageSize / 8");
        if (target->BaseImageSize < source->BaseImageSize / 8) return false;
        CompressDXT(target->ImageData, source->ImageData, source->Width, source->Height);
    } else {
        bAssertMsg(false, "false");
        return false;
    }
    // Init comes after the new pixels are in place, as it does after each paint load and after the
    // CTK texture is whitened.
    target->Init(false);
    return true;
}

// Unlocks just the entries that hold both a texture and a locked image, then clears them all, so a
// second call finds nothing to unlock.
void CarSkinRasterizationManager::UnlockAll()
{
    for (int i = 0; i < kNumImages; ++i) {
        if (mTextures[i] != nullptr && mLockedImages[i] != nullptr) mTextures[i]->UnlockImage(mLockedImages[i]);
        mTextures[i] = nullptr;
        mLockedImages[i] = nullptr;
    }
}

CarSkinManager::CarSkinManager() { Reset(); }

// The constructor calls this, so the blank object has to come from the int constructor; the
// default one would recurse without end. The rasterization manager is carried across the
// assignment, so images still locked can be unlocked later.
void CarSkinManager::Reset()
{
    const CarSkinRasterizationManager images = m_RasterizationManager;
    *this = CarSkinManager(0);
    m_RasterizationManager = images;
    m_BasePaintColor = sNullPaint;
    m_RasterizerFinished = true;
}

// Drops the current task: the next DoTask finds it finished and returns 2.
void CarSkinManager::TaskReset()
{
    m_CurrentTask = eCST_Finished;
    m_CurrentLayer = 0;
    m_RasterizerFinished = true;
    m_RasterizationManager.UnlockAll();
}

// Keeps the ride pointer for the steps that follow, so the ride must outlive them. It returns 1
// whether or not there is anything to do; an unpaintable type, a ride without a skin name or a
// grand prix goes straight to finished.
int CarSkinManager::Initialize(RideInfo* ride)
{
    m_pRide = ride;
    m_CanvasTextureHash = m_DestTextureHash = m_LowerLayersTextureHash = m_LowerLayersCompressedTextureHash = 0;
    m_StampCompleted = false;
    const CarTypeInfo* type = GetCarTypeInfo(ride->Type);
    const bool wanted = type != nullptr && type->Paintable && ride->GetSkinNameHash() != 0 && !TheGameFlowManager.m_bInGrandPrix;
    // The gradient and CTK flags have to be set together, because the CTK stamp's callback is what
    // destroys the gradient.
    m_StampLightmap = m_StampGlossmap = m_CreateGradientMap = m_StampLogo = m_StampCTK = wanted;
    // A handle of 0xFF means the ride has no paint record of its own.
    m_LoadPaintTexture = wanted && ride->mCarPaintHandle != 0xFF;
    if (wanted)
        m_CurrentTask = eCST_Started;
    else
        TaskReset();
    return 1;
}

// Moves the state on before the step's work is done, so DoCurrentTask acts on the new state rather
// than the one it was called in.
void CarSkinManager::NextTask()
{
    switch (m_CurrentTask) {
    case eCST_Started:
        m_CurrentTask = m_StampLightmap || m_StampGlossmap || m_StampLogo || m_StampCTK ? eCST_Stamping : eCST_Finished;
        break;
    case eCST_Stamping:
        // The flags are cleared on leaving the stamping state, after its stamps were queued, since
        // that step still needs them.
        m_StampLightmap = m_StampGlossmap = m_StampLogo = m_StampCTK = false;
        m_CurrentTask = eCST_WaitStampComplete;
        break;
    case eCST_WaitStampComplete:
        if (m_StampCompleted) m_CurrentTask = eCST_Finished;
        break;
    case eCST_Finished: break;
    default: bAssertMsg(false, "ERROR: Invalid State in CarSkinManager::NextTask()"); break;
    }
}

// A started task takes three calls: the first queues the stamps and returns 1, the second marks
// them completed and returns 1, the third finds them finished and returns 2.
int CarSkinManager::DoCurrentTask()
{
    NextTask();
    switch (m_CurrentTask) {
    case eCST_Stamping:
        // Everything is queued in this one step; the stamp pass renders it in order.
        if (m_CreateGradientMap) CreateGradientMap();
        // The gradient is made before this because the lightmap, logo and CTK stamps all read
        // m_GradientMap.
        if (m_StampLightmap) StampLightmap();
        if (m_StampLogo) StampLogo();
        if (m_StampGlossmap) StampGlossmap();
        if (m_StampCTK) StampCTK();
        return 1;
    case eCST_WaitStampComplete:
        // One whole step lies between queuing and finishing: the stamp pass has run.
        m_StampCompleted = true;
        return 1;
    case eCST_Finished: return 2;
    default: bAssertMsg(false, "ERROR: Invalid State in CarSkinManager::DoTask()"); return 2;
    }
}

int CarSkinManager::DoTask()
{
    // Normally each call does one step, leaving the caller free to go on between them. With
    // m_FastVinyl the loop runs every step within a single call.
    if (!m_FastVinyl) return DoCurrentTask();
    while (DoCurrentTask() != 2) {
    }
    return 2;
}

// A part in the ATTACHMENT2 slot overrides the car type's name as the palette's. The result is
// null if that part carries no PALETTENAME.
const char* GetPaletteName(RideInfo* ride)
{
    const DBCarPart* palette = ride->GetPart(CARSLOTID_ATTACHMENT2);
    if (palette != nullptr) return palette->GetAppliedAttributeString(CARPART_KEY("PALETTENAME"), nullptr);
    return GetCarTypeName(ride->Type);
}

void CarSkinManager::CreateGradientMap()
{
    m_GradientMap = CreateGradientTexture();
    const unsigned int classKey = Attrib::StringToKey("color_palette");
    char name[64];
    const Attrib::Collection* palette = nullptr;
    // A palette part without a name skips straight to the car type's palette.
    if (const char* paletteName = GetPaletteName(m_pRide)) {
        std::snprintf(name, sizeof(name), "plt_%s", paletteName);
        // The part's name is hashed with its case as given, while the type name in the second
        // lookup is lowered first. A part's palette name therefore has to match the collection's
        // case exactly.
        palette = Attrib::FindCollection(classKey, Attrib::StringHash32(name));
    }
    if (palette == nullptr) {
        const char* typeName = GetCarTypeName(m_pRide->Type);
        std::snprintf(name, sizeof(name), "plt_%s", typeName ? typeName : "");
        palette = Attrib::FindCollection(classKey, Attrib::StringToLowerCaseKey(name));
    }
    // The fallback colour stands only when neither lookup finds a palette. A palette that lacks
    // one of its two entries gives 0 for that entry instead.
    unsigned int colours[2] = {kFallbackGradientColour, kFallbackGradientColour};
    if (palette != nullptr) {
        for (unsigned int i = 0; i < 2; ++i) {
            const void* colour = palette->GetData(kPaletteColoursKey, i);
            colours[i] = colour != nullptr ? *static_cast<const unsigned int*>(colour) : 0;
        }
    }
    UpdateGradientTexture(m_GradientMap, colours[0], colours[1]);
}

void CarSkinManager::DestroyGradientMap()
{
    bAssertMsg(m_GradientMap, "m_GradientMap");
    if (m_GradientMap == nullptr) return;
    DestroyGradientTexture(m_GradientMap);
    // Clearing the pointer keeps a second call from destroying the texture twice.
    m_GradientMap = nullptr;
}

// The stamp carries its callback's argument as a bare pointer, so this has to be static and cast
// it back to the manager.
void CarSkinManager::GradientCallback(void* manager)
{
    bAssertMsg(manager, "pParam");
    if (manager != nullptr) static_cast<CarSkinManager*>(manager)->DestroyGradientMap();
}

// Gives up the paint record once its stamp no longer needs it. StampLightmap attaches this just
// for rides not loaded by the front end; for the others the record is kept.
void CarSkinManager::CarPaintCallback(void* record)
{
    bAssertMsg(record, "pParam");
    if (record != nullptr) static_cast<FECarPaintRecord*>(record)->Release();
}

void CarSkinManager::LogoPaintCallback(void* record)
{
    bAssertMsg(record, "pParam");
    if (record != nullptr) static_cast<FELogoPaintRecord*>(record)->Release();
}

// The paint source is the first that fits: the ride's own paint record, a generic vinyl that
// doesn't go over paint, a specific precomposited skin, or the car's gradient texture coloured
// through the gradient map. A front-end ride with none of these gets the base and part skins
// alone.
void CarSkinManager::StampLightmap()
{
    RideInfo* ride = m_pRide;
    TextureInfo* target = Texture(ride->mCompositeSkinHash);
    // The composite skins are the shared car textures' own: without one the
    // car has nothing to be painted on.
    if (target == nullptr)
        bDataError("CARS\\TEXTURES.BIN", nullptr, "the composite skin texture 0x%08X a car is painted on is missing",
                   ride->mCompositeSkinHash);
    TextureInfo* source = nullptr;
    TextureInfo* gradient = nullptr;
    unsigned char flags = kChunkPaint;
    FECarPaintRecord* record = nullptr;
    bool paintChunk = true;
    const bool vinylOverPaint = VinylGoesOverPaint(ride);
    if (ride->mCarPaintHandle != 0xFF) {
        FEPlayerCarDB* stable = CarStable();
        record = stable ? stable->GetCarPaintRecordByHandle(ride->mCarPaintHandle) : nullptr;
        // The paint is loaded into the composite texture itself, so the stamp reads the paint from
        // the same texture it draws to.
        source = target;
        if (record != nullptr) {
            record->LoadPaint(target);
            target->Init(false);
            // Outside the front end the record is marked as not required as soon as its pixels are
            // loaded, and the stamp's callback releases it later.
            if (!ride->loadedFE) record->SetRequired(false);
        }
    } else if (ride->HasGenericPrecompositeVinyl() && !vinylOverPaint) {
        source = Texture(ride->GetGenericPrecompositeSkinNameHash());
    } else if (ride->HasSpecificPrecompositeVinyl()) {
        TextureInfo* precomposite = Texture(ride->GetSpecificPrecompositeSkinNameHash());
        if (precomposite == nullptr)
            bDataError("CARS\\PRECOMPVINYLS\\PRECOMPVINYLS.BIN", nullptr, "the car's precomposited skin 0x%08X is missing",
                       ride->GetSpecificPrecompositeSkinNameHash());
        // This skin is already complete, so it is copied whole and no stamp is queued: the base,
        // part and paint chunks are all bypassed.
        CopyPrecompositeTexture(target, precomposite);
        m_StampCompleted = false;
        return;
    } else if (!ride->loadedFE) {
        const CarBaseModelName model = ModelName(ride);
        // Hashing the suffix on from the model name's hash gives the hash of the joined name, so a
        // model ABC looks up ABC_GRADIENT.
        source = Texture(bStringHashUpper("_GRADIENT", bStringHashUpper(model.Text)));
        // Each car's own textures hold its gradient.
        if (source == nullptr) {
            char file[64];
            std::snprintf(file, sizeof file, "CARS\\%s\\TEXTURES.BIN", model.Text);
            bDataError(file, nullptr, "the car's gradient texture %s_GRADIENT is missing", model.Text);
        }
        gradient = m_GradientMap;
        bAssertMsg(gradient != nullptr, "m_GradientMap!=NULL");
        flags = kChunkGradientPaint;
    } else {
        // Chunk 5 is then left as eStampDef set it up.
        paintChunk = false;
    }
    eStampDef def;
    SetBaseAndParts(def, ride, ModelName(ride).Hash("%s_SKIN1"), false);
    if (paintChunk) {
        def.mStampChunkArray[5].mFlags = flags;
        def.mStampChunkArray[5].mTextureInfo = source;
        def.mStampChunkArray[5].mGradientMap = gradient;
    }
    // The vinyl takes the chunk after the paint. In this case the generic branch above was passed
    // over, so chunk 5 holds another source.
    if (vinylOverPaint) {
        def.mStampChunkArray[6].mFlags = kChunkPaint;
        def.mStampChunkArray[6].mTextureInfo = Texture(ride->GetGenericPrecompositeSkinNameHash());
    }
    def.mOutputTexture = target;
    // A callback is needed only where there is a record to release.
    if (!ride->loadedFE && record != nullptr) {
        def.mCallback = CarPaintCallback;
        def.mCallbackParam = record;
    }
    eGetStampManager()->AddStamp(def);
    m_StampCompleted = false;
}

// Works like the lightmap but on the _AMASK textures. Paint, gradient and generic vinyl play no
// part, so only chunks 0 to 4 are filled.
void CarSkinManager::StampGlossmap()
{
    RideInfo* ride = m_pRide;
    TextureInfo* target = Texture(Mask(ride->mCompositeSkinHash));
    bAssertMsg(target, "pCarGlossTexture");
    if (target == nullptr) return;
    if (ride->HasSpecificPrecompositeVinyl()) {
        TextureInfo* precomposite = Texture(Mask(ride->GetSpecificPrecompositeSkinNameHash()));
        bAssertMsg(precomposite != nullptr, "pPrecompTexture!=NULL");
        if (precomposite != nullptr) CopyPrecompositeTexture(target, precomposite);
        m_StampCompleted = false;
        return;
    }
    eStampDef def;
    SetBaseAndParts(def, ride, ModelName(ride).Hash("%s_SKIN1_AMASK"), true);
    def.mOutputTexture = target;
    eGetStampManager()->AddStamp(def);
    m_StampCompleted = false;
}

void CarSkinManager::StampLogo()
{
    RideInfo* ride = m_pRide;
    bAssertMsg(m_GradientMap, "m_GradientMap");
    TextureInfo* target = Texture(ride->mCompositeLogoHash);
    bAssertMsg(target, "pLogoTexture");
    if (target == nullptr) return;
    TextureInfo* source = nullptr;
    FELogoPaintRecord* record = nullptr;
    if (ride->mLogoPaintHandle != 0xFF) {
        FEPlayerCarDB* stable = CarStable();
        record = stable ? stable->GetLogoPaintRecordByHandle(ride->mLogoPaintHandle) : nullptr;
        // Unlike car paint, logo paint isn't loaded into its target but into a separate canvas,
        // which the stamp then recolours and, if need be, scales down.
        source = Texture(bStringHash("DUMMY_LOGO_CANVAS"));
        if (record != nullptr && source != nullptr) {
            record->LoadPaint(source);
            // The canvas has to be loaded and initialised before the stamp that names it as its
            // source is queued.
            source->Init(false);
            if (!ride->loadedFE) record->SetRequired(false);
        }
    } else {
        source = Texture(GetLogoSourceHash(ride));
    }
    eStampDef def;
    // A source twice the target's size is filtered down.
    def.mBoxFiltering = source != nullptr && (target->Width == source->Width / 2 || target->Height == source->Height / 2);
    def.mStampChunkArray[0].mFlags = kChunkGradientAlpha;
    def.mStampChunkArray[0].mTextureInfo = source;
    def.mStampChunkArray[0].mGradientMap = m_GradientMap;
    def.mOutputTexture = target;
    if (!ride->loadedFE && record != nullptr) {
        def.mCallback = LogoPaintCallback;
        def.mCallbackParam = record;
    }
    eGetStampManager()->AddStamp(def);
    eGetStampManager()->AddStamp(eStampDef());
    m_StampCompleted = false;
}

void CarSkinManager::StampCTK()
{
    RideInfo* ride = m_pRide;
    bAssertMsg(m_GradientMap, "m_GradientMap");
    TextureInfo* target = Texture(ride->mCompositeCTKHash);
    bAssertMsg(target, "pCTKTexture");
    if (target == nullptr) return;
    if (target->ImageData != nullptr) {
        // A plain 0xFF fill isn't white in DXT1: both end colours would be equal, and index 3 of
        // such a block stands for black. The compressed case therefore needs its own routine,
        // while in uncompressed pixels all bits set is white.
        if (target->ImageCompressionType == TEXCOMP_DXTC1)
            SetToWhiteDXT(target->ImageData, target->BaseImageSize);
        else
            std::memset(target->ImageData, 0xFF, static_cast<size_t>(target->BaseImageSize));
    }
    target->Init(false);
    eStampDef def;
    def.mStampChunkArray[0].mFlags = kChunkGradientAlpha;
    def.mStampChunkArray[0].mTextureInfo = Texture(GetCTKSourceHash(ride));
    def.mStampChunkArray[0].mGradientMap = m_GradientMap;
    def.mOutputTexture = target;
    // Queued last, so the gradient outlives every stamp that reads it.
    def.mCallback = GradientCallback;
    // The callback gets this manager's address, so the manager must stay in place until the stamp
    // has been handled.
    def.mCallbackParam = this;
    eGetStampManager()->AddStamp(def);
    eGetStampManager()->AddStamp(eStampDef());
    m_StampCompleted = false;
}

void CarSkinManager::NotifyTemporaryTexturesUnloaded(const unsigned int* hashes, int n)
{
    for (int i = 0; i < n; ++i) {
        switch (hashes[i]) {
        // These four only drop the task. The two cases below also zero the checksum of the layer
        // they concern.
        case 0x33813FBBu:
        case 0x818BF68Au:
        case 0x818F410Bu:
        case 0xB2C3EDA8u: TaskReset(); break;
        case 0x3BF21127u:
            TaskReset();
            m_LowerLayersChecksum = 0;
            break;
        case 0xA71CC43Eu:
            TaskReset();
            m_LowerLayersCompressedChecksum = 0;
            break;
        default: break;
        }
    }
}

void CarSkinManager::NotifyPermanentTexturesUnloaded(const unsigned int* hashes, int n)
{
    // The entries must stay in number order, because entry d is matched against the name
    // DUMMY_SKIN followed by d + 1.
    unsigned int* dummies[8] = {&m_DummySkin1Checksum, &m_DummySkin2Checksum, &m_DummySkin3Checksum, &m_DummySkin4Checksum,
                                &m_DummySkin5Checksum, &m_DummySkin6Checksum, &m_DummySkin7Checksum, &m_DummySkin8Checksum};
    for (int i = 0; i < n; ++i) {
        for (int d = 0; d < 8; ++d) {
            char name[24];  // room for any number
            std::snprintf(name, sizeof(name), "DUMMY_SKIN%d", d + 1);
            if (hashes[i] == bStringHash(name)) *dummies[d] = 0;
        }
        // Losing the destination texture ends the task, since its result would have nowhere to go.
        // Initialize sets this hash to 0, so until it is given a value no nonzero hash can match.
        if (hashes[i] == m_DestTextureHash) TaskReset();
    }
}

// Reports 1 without looking at the ride; the work of compositing goes through DoTask.
int CompositeSkin(RideInfo*) { return 1; }
