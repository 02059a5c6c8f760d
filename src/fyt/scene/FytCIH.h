// The clip handle: what scripts hold for every placement. It links the
// placements into trees, keeps the per-clip flags the player needs and
// answers the built-in movie-clip properties; its instance holds the data.
#pragma once

#include <cstdint>

#include "fyt/FytInputTypes.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"

class FytCharacterInst;
class FytCharacterSpriteInstBase;
class FytCharacterTextInst;
class FytRenderingContext;
class FytRenderItem;
class FytRenderItemDynamicText;
struct FytCXForm;


// Counts of a clip tree's kinds.
struct FytMovieclipInformation {
    long nShapes = 0, nDynamicText = 0, nButtons = 0, nMovieClips = 0, nMorph = 0, nAnimations = 0, nStaticText = 0,
         nCustomControls = 0;
};

enum FytProceduralProperty {
    FytProceduralProperty_X = 0,
    FytProceduralProperty_Y,
    FytProceduralProperty_XScale,
    FytProceduralProperty_YScale,
    FytProceduralProperty_Width,
    FytProceduralProperty_Height,
    FytProceduralProperty_Rotation,
    FytProceduralProperty_Alpha,
    FytProceduralProperty_TR,
    FytProceduralProperty_TG,
    FytProceduralProperty_TB,
    FytProceduralProperty_Visible,
    FytProceduralProperty_Z,
    FytProceduralProperty_YRot,
    FytProceduralProperty_XRot,
    FytProceduralProperty_NUMBER,
};

class FytCIH : public FytValueGC {
public:
    enum FytCIHState { Live = 0, Zombie = 1, ZombieNotKept = 2, LoadPending = 3 };

    // The flag word, from the most significant bit down.
    static constexpr uint32_t kASChange = 1u << 31;
    static constexpr uint32_t kStateShift = 29, kStateMask = 3u << kStateShift;
    static constexpr uint32_t kHasClass = 1u << 28;
    static constexpr uint32_t kInCtor = 1u << 27;
    static constexpr uint32_t kInRemList = 1u << 26;
    static constexpr uint32_t kDirty = 1u << 25;
    static constexpr uint32_t kHasBlendMode = 1u << 24;
    static constexpr uint32_t kHasFilters = 1u << 23;
    static constexpr uint32_t kGPDirty = 1u << 22;
    static constexpr uint32_t kChildGPDirty = 1u << 21;
    static constexpr uint32_t kZombieCounterShift = 5, kZombieCounterMask = 0xFFFFu << kZombieCounterShift;
    // The created-on frame: a signed 14-bit field in the top bits of its word.
    static constexpr uint32_t kCreatedOnFrameShift = 18;

    FytCIH(FytCharacter* character, FytCIH* parent);
    ~FytCIH() override;

    void Release() override;
    FytNativeHash* GetNativeHashVirtual() const override;
    bool ContainsNativeHashVirtual() const override;
    int GetHasClass() const override { return Bit(kHasClass); }
    void SetHasClass(int b) override { SetBit(kHasClass, b != 0); }
    FytValue* objectMemberLookup(FytValue* self, const QxStringC* name) const override;
    int objectMemberSet(FytValue* self, const QxStringC* name, FytValue* value) override;
    void PreDestroy() override;
    void DestroyGCPointers() override;
    void RegisterReferences() override;

    // Ownership and tree.
    void SetCharacterInst(FytCharacterInst* inst, bool bMoveDataFromCurrent);
    FytCharacterInst* GetCharacterInst() const { return mpCharacterInst; }
    FytCharacterSpriteInstBase* GetSpriteInstBase() const;
    FytCharacterTextInst* GetTextInst() const;
    FytNativeHash* GetNativeHash() const;
    const FytRenderItem* GetRenderItem() const;
    FytCIH* GetParent() const { return mpParent; }
    // Moves the parent reference to another parent.
    void SetParent(FytCIH* parent);
    const FytCIH* GetFirstChild() const;
    struct FytDisplayListState* GetDisplayListState() const;
    long GetParentCount() const;
    bool IsParent(const FytCIH* p) const;
    bool IsVisible() const;
    // The nearest of this clip and its ancestors that is a timeline.
    FytCIH* GetOwningTimeline();
    static void MultParentMatrix(const FytCIH* p, FytMatrix& m);
    FytCharacterType GetKind() const;
    bool IsSpriteInst() const;
    bool IsDynamicTextInst() const { return GetKind() == FytCharacterType_Text; }
    bool IsAnimationInst() const { return GetKind() == FytCharacterType_Animation; }
    bool IsLevelInst() const { return GetKind() == FytCharacterType_Level; }
    bool IsTimeline() const { return GetKind() == FytCharacterType_Sprite || IsAnimationInst(); }
    const FytCXForm* GetColorMatrixConst() const;
    FytCXForm* GetColorMatrixWritable();

    // Render depth of the ancestor i steps below the root (i = count: this clip); -1 past it.
    long GetDepthOfParentAt(long i) const;
    // Whether this clip is drawn above other.
    bool CheckIfHigher(const FytCIH* other) const;
    // The nearest of this clip and its ancestors that is a loaded movie or a level.
    FytCIH* GetRootAnimation();
    void GetMovieclipInfo(FytMovieclipInformation* info, bool recurse) const;
    void ForceCleanNativeHash();
    // Re-arms the init actions of frame 0 that ran.
    void ResetInitActions();
    // Empties a clip that leaves the display.
    void ClearCIH(bool bDestroyGC);
    // Detaches a clip the display list dropped, and gives back the list's reference.
    void Remove(bool bDestroyGC);
    // Clip events: the flags among the placement actions, among the handler
    // members (own hash, then the prototypes'), either.
    long HasClipEvent(long flags) const;
    long HasEventMember(long flags) const;
    bool HasEvent(long flags) const { return HasClipEvent(flags) != 0 || HasEventMember(flags) != 0; }
    // Notes the handler members the clip has; whether any takes input.
    bool FindAndSetEvents();
    // Queues (or, for initialize, construct and unload, runs) the clip's reactions to the events.
    bool queueClipEvents(int nEventFlags, unsigned int input, int bFromListenerSet);
    // The per-frame tick; whether the clip stays dirty.
    bool tick();
    void jumpToFrame(int nTargetFrame);
    void gotoState(uint32_t state);
    void SetIsPlaying(bool playing);
    // Binds a clip placed from a movie to the script class registered for its export.
    void AssociateInstToClass();
    // This clip becomes masked by pMask; null removes the mask.
    void SetMask(FytCIH* pMask);
    FytCIH* GetMask() const;

    // The walk after every frame, and the callbacks it runs on each clip.
    typedef bool (*ProcessCb)(FytCIH* clip, void* user);
    static bool GeneralisedProcess(FytCIH* clip, void* user);
    static bool ProcessCustomControls(FytCIH* clip, void* user);
    static bool ProcessMaskMatricies(FytCIH* clip, void* user);
    static bool ProcessButtonState(FytCIH* clip, void* user);
    static ProcessCb sCIHProcessCb, sCIHProcessCb1, sCIHProcessCb2, sCIHButtonProcessCb;
    static long nTreeDepth;
    static bool bEarlyReturn;

    // Places the character on this clip's own list; the new clip, or null.
    FytCIH* InsertChild(FytCIH* pNew, FytCharacter* character, int depth, const QxStringC* name, FytValue* init);
    // The new clip takes the old one's name, render data and place in this clip's list.
    void ReplaceZombieChild(FytCIH* newClip, FytCIH* oldClip);
    bool KeepAsZombie();

    // Releases every cached clip method object (at runtime shutdown).
    static void CleanNativeFunctions();

    // Flags.
    FytCIHState GetCIHState() const { return FytCIHState((mnBits & kStateMask) >> kStateShift); }
    void SetCIHState(FytCIHState s) { mnBits = (mnBits & ~kStateMask) | (uint32_t(s) << kStateShift); }
    bool GetDirty() const { return Bit(kDirty); }
    void SetDirtyState(bool dirty, bool propagate);
    bool GetASChange() const { return Bit(kASChange); }
    // A script changed the clip: the timeline leaves what it changed alone.
    void SetASChange(bool b) { SetBit(kASChange, b); }
    bool GetHasBlendMode() const { return Bit(kHasBlendMode); }
    void SetHasBlendMode(bool b) { SetBit(kHasBlendMode, b); }
    bool GetHasFilters() const { return Bit(kHasFilters); }
    void SetHasFilters(bool b) { SetBit(kHasFilters, b); }
    int16_t GetZombieCount() const { return static_cast<int16_t>((mnBits & kZombieCounterMask) >> kZombieCounterShift); }
    void IncZombieCount();
    void DecZombieCount();
    long GetCreatedOnFrame() const { return static_cast<int32_t>(mnCreatedOnFrame) >> kCreatedOnFrameShift; }
    void SetCreatedOnFrame(long f) { mnCreatedOnFrame = static_cast<uint32_t>(f) << kCreatedOnFrameShift; }

    // Properties.
    float GetProceduralProperty(FytProceduralProperty p) const;
    void SetProceduralProperty(FytProceduralProperty p, float v, bool fromScript);
    void GetBoundingRect(FytRenderingContext* ctx, const FytMatrix* outer, FytRect* rect) const;
    void GetBoundingRect(FytRect* r) const;
    void GetGlobalBoundingRect(FytRect* r) const;
    // Lays a dynamic text field out through the host when its string is stale.
    static void EnsureStringAllocated(FytCIH* field, FytCIH* parent);

    // The shared marker that a text field's host string is empty.
    static void* sEmptyAssetString;

    QxStringC mMyName;
    uint32_t mnBits = 0;
    uint32_t mnCreatedOnFrame = 0;
    FytCIH* mpPrev = nullptr;
    FytCIH* mpNext = nullptr;
    FytCIH* mpParent = nullptr;
    FytCharacterInst* mpCharacterInst = nullptr;
    float* fRot = nullptr;
    QxStringC mszDropTarget;
    FytInputController mRollOverController = FytInputController_InvalidDPD;
    FytInputController mRollOutController = FytInputController_InvalidDPD;
    FytInputController mPressController = FytInputController_InvalidDPD;
    FytInputController mReleaseController = FytInputController_InvalidDPD;

protected:
    struct NoneTag {};
    explicit FytCIH(NoneTag);
    bool Bit(uint32_t b) const { return (mnBits & b) != 0; }
    void SetBit(uint32_t b, bool on) { mnBits = on ? (mnBits | b) : (mnBits & ~b); }

private:
    FytValue* TextMemberLookup(int id, FytCIH* parent) const;
    int TextMemberSet(int id, FytValue* value);
    FytValue* SpriteMemberLookup(int id) const;
    int SpriteMemberSet(int id, const QxStringC* name, FytValue* value);
};

// The empty clip: every member reads undefined; it is never counted.
class FytCIHNone : public FytCIH {
public:
    FytCIHNone();
    void AddRef() override {}
    void Release() override {}
    ~FytCIHNone() override {}
};

static_assert(sizeof(FytCIH) == 60 && sizeof(FytCIHNone) == 60, "clip handle records");

// The blend mode of a name, without regard to case; 1 (normal) for any other.
int GetBlendModeValue(const QxStringC* name);

// A clip's target path: the dot form (_level0.menu.item) and the slash form
// ("/menu/item", "/" for the root of level 0). Unnamed clips on the way are named.
void getName(FytCIH* clip, QxStringC& out);
void getName2(FytCIH* clip, QxStringC& out);
// The text a clip converts to: its path, or what kind of placement it is.
void FytCIHToString(const FytValue* clip, QxStringC& out);
// A clip's parent clip, or null.
FytValue* FytCIHGetParent(const FytValue* clip);
// Offers a clip field to the collector as a value slot; it stays a clip.
void FytRegisterClip(const FytValue* owner, FytCIH*& clip, const char* name);
