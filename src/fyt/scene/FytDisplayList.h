// The display list of a timeline (a loaded movie, a sprite, a button's current
// state, the target's levels): the clips placed on it, chained through their
// own links in ascending depth. It carries out the movie's place and remove
// controls and the scripts' placements, and rebuilds a timeline's list from a
// scratch list when it jumps to a frame that is not the next one.
#pragma once

#include <cstdint>

#include "fyt/FytInitParms.h"

class FytCIH;
class FytNativeHash;
class FytRenderingContext;
class FytRenderItem;
class FytValue;
class QxStringC;
struct FytCharacter;
struct FytControlPlaceObject2;
struct FytControlPlaceObject3;
struct FytControlWord;
struct FytCXForm;
struct FytEventActionSet;
struct FytFilter;
struct FytMatrix;
struct FytMovieclipInformation;
struct FytRect;
struct FytUint32CXForm;
struct FytPseudoCIH_t;
struct FytPseudoDisplayList;

// Depths from here up belong to clips that scripts create.
constexpr int kFytDynamicDepthBase = 16384;
// Render items keep depths in 16 bits: a depth outside them places nothing.
constexpr bool FytDepthFits(long depth) { return depth >= -32768 && depth <= 32767; }

struct FytDisplayListState {
    FytCIH* pHead = nullptr;

    // With a name, the first undefined clip of that name (and its predecessor);
    // otherwise prev is the last clip below the depth and found the first at it.
    void findInst(int depth, const QxStringC* name, FytCIH** prev, FytCIH** found) const;
    FytCIH* findInst(int depth, const QxStringC* name, FytCIH** prev) const;
    FytCIH* findInst(int depth) const;
    // Chains the clip after prev (at the head for null) and takes the list's reference.
    void insert(FytCIH* prev, FytCIH* clip);
    // A new clip of the character before any clip at the depth.
    FytCIH* insert(int depth, FytCharacter* character, FytCIH* parent);
    void insert(int depth, FytCIH* clip);
    void ChangeDepth(int depth, FytCIH* clip);
    void swapDepths(FytCIH* a, FytCIH* b);
    // Unchains the clip; the list's reference stays with the caller.
    void removeItem(FytCIH* clip);
    // Unchains the clip from its parent's list, or from the levels for a clip without parent.
    static void remove(FytCIH* clip);
    // Unchains and detaches the clip; whatever else still holds it keeps a cleared, undefined clip.
    void AddToDelayReleaseList(FytCIH* clip, bool destroyGC);
    void RegisterReferences(const FytValue* owner);
    void GetMovieclipInfo(FytMovieclipInformation* info) const;

private:
    void Unchain(FytCIH* clip);
    void Chain(FytCIH* prev, FytCIH* clip);
};

class FytDisplayList {
public:
    FytDisplayList();
    ~FytDisplayList();
    FytDisplayList(const FytDisplayList&) = delete;
    FytDisplayList& operator=(const FytDisplayList&) = delete;

    FytDisplayListState* getState() const { return pState; }

    // The movie's place controls, against the parent's movie's character table.
    FytCIH* placeObject(const FytControlPlaceObject2* control, FytCIH* parent);
    FytCIH* placeObject(const FytControlPlaceObject3* control, FytCIH* parent);
    // A scratch entry of a frame jump.
    FytCIH* placeObject(const FytPseudoCIH_t* entry, FytCIH* parent);
    // The general placement: modifies `existing`, or finds or makes the clip at the depth.
    FytCIH* placeObject(FytCIH* existing, int depth, FytCharacter* character, const QxStringC* name, FytCIH* parent,
                        int replace, int clipDepth, const FytCXForm* cxform, const FytMatrix* matrix,
                        FytEventActionSet* actions, float ratio, FytValue* initObject, long blendMode,
                        unsigned long nFilters, FytFilter* const* filters);
    FytCIH* placeObjectNCXForm(FytCIH* existing, int depth, FytCharacter* character, const QxStringC* name,
                               FytCIH* parent, int replace, int clipDepth, const FytUint32CXForm* cxform,
                               const FytMatrix* matrix, FytEventActionSet* actions, float ratio,
                               FytValue* initObject, long blendMode, unsigned long nFilters,
                               FytFilter* const* filters);
    void instantiateCharacter(int depth, FytCharacter* character, const QxStringC* name, FytCIH* parent, int replace,
                              int clipDepth, FytCIH** out, int* isNew);

    void removeObject(FytCIH* clip);
    void removeObject(int depth);
    void removeObject(const FytControlWord* removeControl);
    // Whatever clip is first at that clip's depth.
    void removeClonedObject(FytCIH* clip);

    void clear(bool full);
    void PreDestroy();

    // Whether any clip still needs ticking; the levels list ticks only the levels in the mask.
    bool tick(FytAnimLevelE levels, bool isRoot);
    static bool GeneralisedProcess(FytDisplayList* list, void* user, FytAnimLevelE levels, bool isRoot);
    // Every defined clip that masks nothing adds its bounds.
    void GetBoundingRect(FytRenderingContext* ctx, const FytMatrix* m, FytRect* rect) const;

    // Frame jumps: merges the scratch list of the target frame into this list.
    void mergeState(FytPseudoDisplayList* scratch, FytNativeHash* hash, bool forward);
    void AddToDisplayList(FytNativeHash* hash, const FytPseudoCIH_t* entry, FytCIH* parent);
    void ReplaceDisplyListItem(FytNativeHash* hash, FytCIH* clip, const FytPseudoCIH_t* entry, FytCIH* parent);
    void RemoveFromDisplayList(FytNativeHash* hash, FytCIH* clip);

    // Push a clip's transform on the clip transform stack; false when the stack is full.
    static bool _drawCharacterInstOpti(const FytRenderItem* item);
    static bool _drawCharacterInstOpti(const FytMatrix* matrix, const FytCXForm* cxform);
    // The item's mask matrix alone, the Z of the entry below, the item's own colour.
    static bool _drawCharacterInstAbsoluteOpti(const FytRenderItem* item);

    FytDisplayListState* pState;
};

// The character of an id in the table of the parent's movie; null outside it.
FytCharacter* FytCharacterOfId(FytCIH* parent, long id);
// A character without a file yet belongs to the import's file, or else to the parent movie's.
void FytBindCharacterFile(FytCharacter* character, FytCIH* parent, long id);

// A new clip joins the target's button or input sets and gets its initialize
// and construct events.
void _addToSetCaches(FytCIH* clip, bool fireInitEvents);
// Clip-event triggers a placement's actions may hold, and those of them that take input.
constexpr uint32_t kFytClipActionTriggers = 0xBFDFF;
constexpr uint32_t kFytInputClipActionTriggers = 0xBFCF8;
