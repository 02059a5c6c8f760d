// The movie-clip methods: timeline steps, placing and removing clips, depths,
// masks, bounds and hit tests, coordinate conversion and movie loading.
// A method called on a value that is no clip (through call or apply) gives
// undefined and does nothing.
#include "fyt/scene/FytCIHNativeFunctionHelper.h"

#include <cfloat>
#include <cstring>
#include <iterator>
#include <string>
#include <strings.h>

#include "fyt/FytActionInterpreter.h"
#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/render/FytRenderingContext.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterHelper.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytStringPool.h"

using H = FytCIHNativeFunctionHelper;

// Expands once for each name in FYT_CLIP_METHODS, giving it a null slot that the table below
// points at. A new method needs a name in that list as well as a row in the table. The startDrag
// slot is defined by hand.
#define FYT_DEFINE_CLIP_METHOD_SLOT(name) FytNativeFunction* H::psMethod_##name = nullptr;
FYT_CLIP_METHODS(FYT_DEFINE_CLIP_METHOD_SLOT)
#undef FYT_DEFINE_CLIP_METHOD_SLOT
FytNativeFunction* H::psMethod_startDrag = nullptr;

namespace {

// Scripts count depths from a base of their own: script depth d sits at display-list depth d +
// 0x4000. Depths coming from a script have this added before they reach the display list, and
// getDepth takes it off again. Script depth 2, for example, is list depth 16386.
constexpr int kFytScriptDepthOffset = 0x4000;

// Each row ties a script name and a numeric code to a slot and the function behind it.
// FytClipMethodOfCode looks methods up by the code, so the numbers must stay as callers use them;
// they have gaps, for example at 102 and 126.
const FytCachedMethod kClipMethods[] = {
    {"attachMovie", 100, &H::psMethod_attachMovie, H::sMethod_attachMovie},
    {"duplicateMovieClip", 101, &H::psMethod_duplicateMovieClip, H::sMethod_duplicateMovieClip},
    {"gotoAndPlay", 103, &H::psMethod_gotoAndPlay, H::sMethod_gotoAndPlay},
    {"gotoAndStop", 104, &H::psMethod_gotoAndStop, H::sMethod_gotoAndStop},
    {"loadMovie", 105, &H::psMethod_loadMovie, H::sMethod_loadMovie},
    {"loadVariables", 106, &H::psMethod_loadVariables, H::sMethod_loadVariables},
    {"play", 107, &H::psMethod_play, H::sMethod_play},
    {"prevFrame", 108, &H::psMethod_prevFrame, H::sMethod_prevFrame},
    {"removeMovieClip", 109, &H::psMethod_removeMovieClip, H::sMethod_removeMovieClip},
    {"stop", 110, &H::psMethod_stop, H::sMethod_stop},
    {"getBytesLoaded", 111, &H::psMethod_getBytesLoaded, H::sMethod_getBytesLoaded},
    {"getBytesTotal", 112, &H::psMethod_getBytesTotal, H::sMethod_getBytesTotal},
    {"nextFrame", 113, &H::psMethod_nextFrame, H::sMethod_nextFrame},
    {"createTextField", 114, &H::psMethod_createTextField, H::sMethod_createTextField},
    {"getDepth", 115, &H::psMethod_getDepth, H::sMethod_getDepth},
    {"createEmptyMovieClip", 116, &H::psMethod_createEmptyMovieClip, H::sMethod_createEmptyMovieClip},
    {"getBounds", 117, &H::psMethod_getBounds, H::sMethod_getBounds},
    {"hitTest", 118, &H::psMethod_hitTest, H::sMethod_hitTest},
    {"removeTextField", 119, &H::psMethod_removeTextField, H::sMethod_removeTextField},
    {"swapDepths", 120, &H::psMethod_swapDepths, H::sMethod_swapDepths},
    {"unloadMovie", 121, &H::psMethod_unloadMovie, H::sMethod_unloadMovie},
    {"setMask", 122, &H::psMethod_setMask, H::sMethod_setMask},
    {"getNewTextFormat", 123, &H::psMethod_getNewTextFormat, H::sMethod_getNewTextFormat},
    {"getTextFormat", 124, &H::psMethod_getTextFormat, H::sMethod_getTextFormat},
    {"setTextFormat", 125, &H::psMethod_setTextFormat, H::sMethod_setTextFormat},
    {"localToGlobal", 127, &H::psMethod_localToGlobal, H::sMethod_localToGlobal},
    {"globalToLocal", 132, &H::psMethod_globalToLocal, H::sMethod_globalToLocal},
};

// Index 0 is the first script argument. The count is not checked here, so a method must test nArgs
// before it reads an argument.
FytValue* Arg(int i) { return gFytActionInterpreter.stackAt(i); }
FytValue* Undefined() { return gpUndefinedValue; }
// Wider than Clip(): it also accepts the CIHNone kind. swapDepths relies on this to keep such a
// value out of its string and number branches.
bool IsClipKind(const FytValue* v)
{
    return v && (v->getVtblIndex() == FytVFT_CharacterInstHandle || v->getVtblIndex() == FytVFT_CIHNone);
}
// A defined clip with an instance, or null.
FytCIH* Clip(FytValue* v)
{
    // The type index is what justifies the cast below, so it has to be tested first. Callers may
    // use GetCharacterInst() on the result without another null test.
    if (!v || !v->getIsDefined() || v->getVtblIndex() != FytVFT_CharacterInstHandle) return nullptr;
    auto* clip = static_cast<FytCIH*>(v);
    return clip->GetCharacterInst() ? clip : nullptr;
}
// Takes a clip that came from Clip(), because the instance is used without a test. The result is a
// display-list depth, still with the script offset in it.
int DepthOf(const FytCIH* clip) { return clip->GetCharacterInst()->GetDepth(); }
// The pointer may lead into scratch or into the value itself, so use it only while both are alive.
// Callers that need the text longer copy it into a string of their own.
const char* Text(FytValue* v, QxStringC& scratch) { return v->Get_ToString(scratch).c_str(); }

// Script frames count from 1 while jumpToFrame counts from 0. gotoAndStop(5) jumps to frame 4, and
// a label found at frame 4 gives f = 5 and ends at the same place.
FytValue* GotoAndX(FytValue* pThis, int nArgs, bool play)
{
    FytCIH* clip = Clip(pThis);
    if (nArgs < 1 || !clip || clip->IsLevelInst()) return Undefined();
    FytValue* a = Arg(0);
    long f;
    if (a->isString()) {
        QxStringC scratch;
        f = FytLabelToFrame(clip, Text(a, scratch)) + 1;  // a missing label gives 0
    } else {
        f = a->toInteger();
    }
    // Frame 0, negative numbers and missing labels all fail this test. The clip then keeps both
    // its frame and its playing state, so a wrong label does not stop or start it.
    if (f - 1 >= 0) {
        clip->jumpToFrame(static_cast<int>(f - 1));
        clip->SetIsPlaying(play);
    }
    return Undefined();
}

// Works from the sprite's current frame, which already counts from 0, so the shift by one in
// GotoAndX is not needed. A clip without a sprite instance is left alone. Stepping stops playback
// in both directions.
FytValue* Step(FytValue* pThis, int delta)
{
    FytCIH* clip = Clip(pThis);
    FytCharacterSpriteInstBase* sprite = clip ? clip->GetSpriteInstBase() : nullptr;
    if (!sprite) return Undefined();
    clip->jumpToFrame(static_cast<int>(sprite->mnFrame + delta));
    clip->SetIsPlaying(false);
    return Undefined();
}

FytValue* Remove(FytValue* pThis)
{
    if (!Clip(pThis)) return Undefined();
    // The value is resolved through the interpreter and then checked again, since the result need
    // not be the value that was passed in. The removal below works on the resolved clip.
    FytCIH* clip = Clip(gFytActionInterpreter.valueToObject(pThis, nullptr, pThis));
    FytCIH* parent = clip ? clip->GetParent() : nullptr;
    // Removal goes through the parent's display list, so a clip without a parent cannot be removed
    // this way. The parent's instance is tested before its sprite is asked for.
    FytCharacterSpriteInstBase* list = parent && parent->GetCharacterInst() ? parent->GetSpriteInstBase() : nullptr;
    if (list) list->mDisplayList.removeClonedObject(clip);
    return Undefined();
}

// The clip's position matrix; identity without an item.
const FytMatrix& PositionOf(const FytCIH* clip)
{
    const FytRenderItem* item = clip->GetRenderItem();
    return item ? *item->GetPositionMatrixConst() : gIdentityMatrix;
}

// The point object's "x" and "y", or false when it has neither hash nor both members.
bool PointMembers(FytValue* point, FytValue** x, FytValue** y)
{
    // On a false return the outputs may be unset or null, so callers read them only after true.
    // They copy both numbers out before SetPoint replaces the members these pointers came from.
    if (!point || !point->ContainsNativeHashVirtual()) return false;
    const FytNativeHash* hash = point->GetNativeHashVirtual();
    if (!hash) return false;
    const QxStringC kx("x"), ky("y");
    *x = hash->Lookup(&kx);
    *y = hash->Lookup(&ky);
    return *x && *y;
}

// Takes a point that PointMembers has accepted, because the hash is used without a test. The
// result goes back into the script's own object, which is why the conversion methods themselves
// return undefined.
void SetPoint(FytValue* point, const FytMatrix& p)
{
    FytNativeHash* hash = point->GetNativeHashVirtual();
    const QxStringC kx("x"), ky("y");
    hash->Set(&kx, FytFloat::Create(p.tx));
    hash->Set(&ky, FytFloat::Create(p.ty));
}

// The query is a pointer to a callback member, so one body serves both byte counts. A value that
// is no clip, a clip that is no loaded animation, or an unset callback gives the number 0 here
// instead of undefined.
FytValue* BytesOf(FytValue* pThis, int (*FytUserFunctions::*query)(const char*, FytGetBytesEnum))
{
    FytCIH* clip = Clip(pThis);
    if (!clip || !clip->IsAnimationInst() || !(gFytFuncs.*query)) return FytFloat::Create(0.0f);
    auto* movie = static_cast<FytCharacterAnimationInst*>(clip->GetCharacterInst());
    const FytFile* file = movie->mpFile.get();
    const char* name = file ? file->GetName().c_str() : "";
    return FytFloat::Create(static_cast<float>((gFytFuncs.*query)(name, FytGetBytesEnum_MovieClip)));
}

}  // namespace

// Searches the code column of the table: 107 finds play, for example.
FytValue* FytClipMethodOfCode(int code)
{
    return FytGetCachedMethodByCode(kClipMethods, std::size(kClipMethods), code);
}

void FytCIH::CleanNativeFunctions()
{
    FytCleanCachedMethods(kClipMethods, std::size(kClipMethods));
    // startDrag has a slot but no table row, so the call above does not reach it. Setting the slot
    // to null keeps a second cleanup from releasing it twice.
    if (H::psMethod_startDrag) H::psMethod_startDrag->Release();
    H::psMethod_startDrag = nullptr;
}

FytValue* H::sMethod_gotoAndPlay(FytValue* pThis, int nArgs) { return GotoAndX(pThis, nArgs, true); }
FytValue* H::sMethod_gotoAndStop(FytValue* pThis, int nArgs) { return GotoAndX(pThis, nArgs, false); }

FytValue* H::sMethod_play(FytValue* pThis, int)
{
    // Changes only the playing flag and leaves the current frame as it is. Clips without a
    // timeline are ignored.
    if (FytCIH* clip = Clip(pThis); clip && clip->IsTimeline()) clip->SetIsPlaying(true);
    return Undefined();
}

FytValue* H::sMethod_stop(FytValue* pThis, int)
{
    if (FytCIH* clip = Clip(pThis); clip && clip->IsTimeline()) clip->SetIsPlaying(false);
    return Undefined();
}

FytValue* H::sMethod_nextFrame(FytValue* pThis, int) { return Step(pThis, 1); }
FytValue* H::sMethod_prevFrame(FytValue* pThis, int) { return Step(pThis, -1); }

FytValue* H::sMethod_removeMovieClip(FytValue* pThis, int) { return Remove(pThis); }
FytValue* H::sMethod_removeTextField(FytValue* pThis, int) { return Remove(pThis); }

FytValue* H::sMethod_getDepth(FytValue* pThis, int)
{
    FytCIH* clip = Clip(pThis);
    // Can be negative: a clip at list depth 1 reports -16383, while one at 16385 reports 1.
    return clip ? FytInteger::Create(DepthOf(clip) - kFytScriptDepthOffset) : Undefined();
}

FytValue* H::sMethod_duplicateMovieClip(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    if (!clip || nArgs < 2) return Undefined();  // two arguments are read
    FytValue* init = nArgs >= 3 ? Arg(2) : nullptr;
    // The arguments are the new name, the script depth and an optional third value handed on as
    // the initial object. A script depth of 3 places the copy at list depth 16387.
    FytValue* made = _doCloneSprite(clip, nullptr, clip, Arg(0), Arg(1)->toInteger() + kFytScriptDepthOffset, init);
    return made ? made : Undefined();
}

// Searches the movie that the clip's character belongs to, then does the same for each parent up
// to the root. Names match without regard to case. The import flag governs just the first clip,
// because the loop step turns imports on for the parents.
FytCharacter* findCharacterInLibrary(FytCIH* clip, const char* id, bool bSearchImports)
{
    for (FytCIH* c = clip; c; c = c->GetParent(), bSearchImports = true) {
        const FytCharacter* own = c->GetCharacterInst() ? c->GetCharacterInst()->GetCharacterConst() : nullptr;
        const FytCharacterAnimation* m = own ? own->pParentAnim : nullptr;
        // A clip with no character, or one whose movie has no character table, does not end the
        // search; it moves on to the parent.
        if (!m || !m->apCharacters) continue;
        for (int32_t i = 0; i < m->nExports; ++i) {
            const FytExport& e = m->aExports[i];
            // A class definition that ran marks its export negative.
            const int32_t n = e.nID < 0 ? -e.nID : e.nID;
            // The sign is dropped for the lookup, so an id of -12 still finds character 12. An
            // index past the table is passed over and the scan continues.
            if (!e.szName || strcasecmp(e.szName, id) != 0 || n >= m->nCharacters) continue;
            FytCharacter* found = m->apCharacters[n];
            // Fills in the animation file only where the character has none, so one set earlier is
            // kept. The match ends the whole search even when its table entry is null.
            if (found && !found->m_pAnimFile) found->m_pAnimFile = own->m_pAnimFile;
            return found;
        }
        // Runs after the exports, so an export wins over an import of the same name in the same
        // movie. Unlike exports, a negative import id is skipped, not turned positive.
        for (int32_t i = 0; bSearchImports && i < m->nImports; ++i) {
            const FytImport& e = m->aImports[i];
            if (e.szName && strcasecmp(e.szName, id) == 0 && e.nID >= 0 && e.nID < m->nCharacters)
                return m->apCharacters[e.nID];
        }
    }
    return nullptr;
}

FytValue* H::sMethod_attachMovie(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    if (!clip || nArgs < 3) return Undefined();  // three arguments are read
    const FytCharacterSpriteInstBase* sprite = clip->GetSpriteInstBase();
    // A clip from createEmptyMovieClip is built on the helper's character and not on one from a
    // movie's library, so the lookup starts at its parent. The new child is still placed inside
    // the clip itself.
    FytCIH* start = sprite && sprite->GetCreatedDynamic() && clip->GetParent() ? clip->GetParent() : clip;
    QxStringC idText, scratch;
    FytCharacter* character = findCharacterInLibrary(start, Text(Arg(0), idText), true);
    if (!character) return Undefined();
    const QxStringC name(Text(Arg(1), scratch));
    FytCIH* made = clip->InsertChild(clip, character, Arg(2)->toInteger() + kFytScriptDepthOffset, &name,
                                     nArgs >= 4 ? Arg(3) : nullptr);
    // Runs whether or not the placement worked, and before the script gets the new clip back.
    FytAnimationTarget::TickNewInsts();
    return made ? made : Undefined();
}

// The argument may be a clip, a sibling's name or a script depth. If it leads to another defined
// clip, the two trade depths; a number whose depth is free moves this clip there. Other kinds of
// argument change nothing.
FytValue* H::sMethod_swapDepths(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    FytCIH* parent = clip ? clip->GetParent() : nullptr;
    if (!clip || nArgs != 1 || !parent) return Undefined();
    // May be null, so each use below tests it first.
    FytDisplayListState* state = parent->GetDisplayListState();
    FytValue* a = Arg(0);
    const bool number = a->getIsDefined() && (a->isInteger() || a->isFloat());
    FytCIH* other = nullptr;
    if (IsClipKind(a)) {
        other = Clip(a);
    } else if (a->isString()) {
        // A sibling of that name (the display list's name search is for replaced clips).
        QxStringC scratch;
        const QxStringC& name = a->Get_ToString(scratch);
        // The clip itself is in this list too. If its own name is given, other equals clip, and
        // the test further down turns the call into a no-op.
        for (FytCIH* c = state && name.Size() ? state->pHead : nullptr; c; c = c->mpNext)
            if (c->getIsDefined() && c->mMyName == name) {
                other = c;
                break;
            }
    } else if (number) {
        // swapDepths(2) looks at list depth 16386. Asking for the depth the clip already holds
        // ends here, so ChangeDepth is not called for a move to the same place.
        const int d = a->toInteger() + kFytScriptDepthOffset;
        if (d == DepthOf(clip)) return Undefined();
        other = state ? state->findInst(d) : nullptr;
    }
    if (other && other->getIsDefined() && other != clip) {
        if (state) state->swapDepths(other, clip);
    } else if (number && state) {
        // Reached by a number when no other defined clip was found at that depth.
        state->ChangeDepth(a->toInteger() + kFytScriptDepthOffset, clip);
    }
    return Undefined();
}

FytValue* H::sMethod_setMask(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    if (!clip || nArgs != 1) return Undefined();
    if (FytCIH* mask = Clip(Arg(0))) clip->SetMask(mask);  // null and undefined leave the mask
    return Undefined();
}

// Takes the clip's rectangle in global space and carries it into the target's space with the
// inverse of the target's accumulated matrix. With no argument the target is the clip itself. For
// a target shifted by (100, 50), a global box from (110, 60) to (130, 80) comes back as 10 to 30
// on both axes.
FytValue* H::sMethod_getBounds(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    if (!clip || nArgs >= 2) return Undefined();
    FytCIH* target = clip;
    if (nArgs == 1) {
        if (!Arg(0)->getIsDefined()) return Undefined();
        target = Clip(Arg(0));
        if (!target) return Undefined();
    }
    FytRect r;
    clip->GetGlobalBoundingRect(&r);
    FytMatrix m = gIdentityMatrix;
    FytCIH::MultParentMatrix(target, m);
    FytMatrix inverse = gIdentityMatrix;
    // A matrix that cannot be inverted has no local space to report in, so the result is undefined
    // and no object is made.
    if (!inverse.FytMatrixInverse(&m)) return Undefined();
    // Starts inside out, with the minimums at the largest float and the maximums at the smallest,
    // so the first corner added replaces all four edges. Starting from zeros would pull the origin
    // into the box.
    FytRect out = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    FytRenderingContext::expandBoundingRect(&r, &inverse, &out);
    auto* o = new FytObject(FytVFT_Object, 8);
    if (!o) return Undefined();
    // y grows downward, so the bottom edge becomes yMax and the top edge yMin.
    o->Set(&StringPool::GetString(SC_xMax), FytFloat::Create(out.fRight));
    o->Set(&StringPool::GetString(SC_xMin), FytFloat::Create(out.fLeft));
    o->Set(&StringPool::GetString(SC_yMax), FytFloat::Create(out.fBottom));
    o->Set(&StringPool::GetString(SC_yMin), FytFloat::Create(out.fTop));
    return o;
}

// One argument tests against another clip; two or more test a point. The answer is the integer 1
// or 0, and a value that is no clip gives 0 here instead of undefined.
FytValue* H::sMethod_hitTest(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    if (!clip || nArgs == 0) return FytInteger::Create(0);
    if (nArgs == 1) {
        FytValue* a = Arg(0);
        FytCIH* other = IsClipKind(a) && static_cast<FytCIH*>(a)->GetCharacterInst() ? static_cast<FytCIH*>(a) : nullptr;
        if (!other) return FytInteger::Create(0);
        FytRect A, B;
        clip->GetBoundingRect(&A);
        other->GetBoundingRect(&B);
        // Shared edges count as a hit. Boxes spanning 0 to 10 and 10 to 20 in x overlap in x,
        // since 10 <= 10 and 20 >= 0; the y test must hold as well.
        const bool hit = B.fLeft <= A.fRight && B.fRight >= A.fLeft && B.fBottom >= A.fTop && B.fTop <= A.fBottom;
        return FytInteger::Create(hit ? 1 : 0);
    }
    const float x = Arg(0)->toFloat(), y = Arg(1)->toFloat();
    const int shape = nArgs >= 3 ? Arg(2)->toInteger() : 0;
    // A nonzero third argument hands the exact shape test to the user callback, and without a
    // callback the answer is 0. Otherwise the point is tested against the bounding box, edges
    // included.
    if (shape != 0)
        return FytInteger::Create(gFytFuncs.pfnPointHitTest ? gFytFuncs.pfnPointHitTest(x, y, pThis) : 0);
    FytRect r;
    clip->GetBoundingRect(&r);
    return FytInteger::Create(r.fLeft <= x && x <= r.fRight && r.fTop <= y && y <= r.fBottom ? 1 : 0);
}

FytValue* H::sMethod_localToGlobal(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    FytValue *x = nullptr, *y = nullptr;
    if (!clip || nArgs < 1 || !PointMembers(Arg(0), &x, &y)) return Undefined();
    // The point rides in the translation part of a matrix whose other terms are zero, so each
    // multiplication transforms it as a point.
    FytMatrix p = {0, 0, 0, 0, x->toFloat(), y->toFloat()};
    // Goes from the clip outward, its own matrix first. With the clip at (10, 20) in a parent at
    // (100, 0), both unscaled, the point (1, 2) becomes (11, 22) and then (111, 22). The product
    // is written over its own input p, which multMatrix has to allow.
    for (const FytCIH* c = clip; c; c = c->GetParent()) FytRenderingContext::multMatrix(&PositionOf(c), &p, &p);
    SetPoint(Arg(0), p);
    return Undefined();
}

// Root down to this clip, with no bound on the depth of nesting.
static void FytApplyInverses(const FytCIH* clip, FytMatrix& p)
{
    if (!clip) return;
    // The outermost transform was applied last, so it must be undone first; swapping these steps
    // breaks nested clips that scale or rotate. Taking (111, 22) back through a parent at (100, 0)
    // gives (11, 22), and then a clip at (10, 20) gives (1, 2).
    FytApplyInverses(clip->GetParent(), p);
    FytMatrix inverse;
    // A level whose matrix cannot be inverted is skipped, and the point passes through it
    // unchanged.
    if (inverse.FytMatrixInverse(&PositionOf(clip))) FytRenderingContext::multMatrix(&inverse, &p, &p);
}

FytValue* H::sMethod_globalToLocal(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    FytValue *x = nullptr, *y = nullptr;
    if (!clip || nArgs < 1 || !PointMembers(Arg(0), &x, &y)) return Undefined();
    // Both numbers are read here, before SetPoint overwrites the members they came from.
    FytMatrix p = {0, 0, 0, 0, x->toFloat(), y->toFloat()};
    FytApplyInverses(clip, p);
    SetPoint(Arg(0), p);
    return Undefined();
}

FytValue* H::sMethod_loadMovie(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    FytTarget* target = FytTarget::GetTargetSim();
    if (!clip || nArgs < 1 || !target || !target->mpLinker) return Undefined();
    QxStringC scratch;
    const QxStringC url(Text(Arg(0), scratch));
    const std::size_t n = url.Size();
    // The length test comes first so that the suffix pointer stays inside the string. The suffix
    // matches in either case, and a URL with another ending is ignored.
    if (n != 0 && (n < 4 || strcasecmp(url.c_str() + n - 4, ".swf") != 0)) return Undefined();
    // The linker gets the name without its suffix: "menu.swf" has 8 characters, so the first 4,
    // "menu", are kept.
    const QxStringC name(n == 0 ? "" : std::string(url.c_str(), n - 4).c_str());
    QxStringC path;
    // The linker is told where to load by the clip's path, not by a pointer to the clip.
    getName(clip, path);
    target->mpLinker->Load(name, path, nullptr);
    return Undefined();
}

FytValue* H::sMethod_unloadMovie(FytValue* pThis, int)
{
    FytCIH* clip = Clip(pThis);
    FytTarget* target = FytTarget::GetTargetSim();
    if (!clip || !target || !target->mpLinker) return Undefined();
    QxStringC path;
    getName(clip, path);
    // Unloading uses the same linker call as loadMovie, aimed at this clip's path.
    target->mpLinker->Load(QxStringC(""), path, nullptr);
    return Undefined();
}

FytValue* H::sMethod_loadVariables(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    if (!clip || nArgs < 1) return Undefined();
    QxStringC scratch;
    const QxStringC url(Text(Arg(0), scratch));
    // The URL is passed on as the script wrote it, with no suffix required or removed as in
    // loadMovie.
    gFytActionInterpreter.loadVariables(clip, nullptr, &url);
    return Undefined();
}

FytValue* H::sMethod_getBytesTotal(FytValue* pThis, int) { return BytesOf(pThis, &FytUserFunctions::pfnGetBytesTotal); }
FytValue* H::sMethod_getBytesLoaded(FytValue* pThis, int)
{
    return BytesOf(pThis, &FytUserFunctions::pfnGetBytesLoaded);
}

FytValue* H::sMethod_createEmptyMovieClip(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    // Takes exactly two arguments, the name and the script depth. The parent must have a character
    // of its own, not just an instance.
    if (!clip || nArgs != 2 || !clip->GetCharacterInst()->GetCharacterConst()) return Undefined();
    FytCharacter* character = FytCharacterHelper::GetFytMovieCharacter();
    if (!character) return Undefined();
    QxStringC scratch;
    const QxStringC name(Text(Arg(0), scratch));
    FytCIH* made =
        clip->InsertChild(nullptr, character, Arg(1)->toInteger() + kFytScriptDepthOffset, &name, nullptr);
    if (!made) return Undefined();
    // attachMovie reads this flag to start its library search at the parent, so it must be set
    // before scripts attach anything to the new clip.
    if (FytCharacterSpriteInstBase* sprite = made->GetCharacterInst() ? made->GetSpriteInstBase() : nullptr)
        sprite->SetCreatedDynamic(true);
    return made;
}

// Takes exactly six arguments: name, depth, x, y, width and height.
FytValue* H::sMethod_createTextField(FytValue* pThis, int nArgs)
{
    FytCIH* clip = Clip(pThis);
    if (!clip || nArgs != 6) return Undefined();
    FytCharacter* character = FytCharacterHelper::GetFytTextCharacter();
    if (!character) return Undefined();
    QxStringC scratch;
    const QxStringC name(Text(Arg(0), scratch));
    const int depth = Arg(1)->toInteger();
    const float x = Arg(2)->toFloat(), y = Arg(3)->toFloat(), w = Arg(4)->toFloat(), h = Arg(5)->toFloat();
    FytCIH* field = clip->InsertChild(nullptr, character, depth + kFytScriptDepthOffset, &name, nullptr);
    // A failed placement, or a depth some other kind of clip holds, is left alone.
    FytCharacterTextInst* text = field && field->GetCharacterInst() && field->IsDynamicTextInst() ? field->GetTextInst()
                                                                                                  : nullptr;
    if (!text) return Undefined();
    text->SetCreatedDynamic(true);
    text->SetIsVisible(true);
    text->SetStateFlags(6);
    // The field is placed 2 units right of and below the given position: (10, 20) sets the
    // properties to 12 and 22.
    field->SetProceduralProperty(FytProceduralProperty_X, 2.0f + x, false);
    field->SetProceduralProperty(FytProceduralProperty_Y, 2.0f + y, false);
    // The left and top edges stay where they are and the size is measured from them. With a left
    // edge of -2 and a width of 100, the right edge becomes 98.
    if (FytRect* box = text->GetBoundsWritable()) {
        box->fRight = box->fLeft + w;
        box->fBottom = box->fTop + h;
    }
    return Undefined();  // scripts reach the field by its name
}

namespace {

// The text field a text-format method works on, or null.
FytCharacterTextInst* FieldOf(FytValue* pThis)
{
    FytCIH* clip = Clip(pThis);
    return clip && clip->IsDynamicTextInst() ? clip->GetTextInst() : nullptr;
}

// The field's format, first made all-unset when it has none.
TextFormat* EnsureFormat(FytCharacterTextInst* text)
{
    // Asking for a format can therefore change the field: after either getter has run,
    // setTextFormat finds a format present and copies into it instead of creating one.
    if (!text->GetTextFormatWritable())
        if (auto* f = new TextFormat()) text->SetTextFormat(f);
    return text->GetTextFormatWritable();
}

// The name of the font the field's character names, or null.
const char* FieldFontName(const FytCharacterTextInst* text)
{
    // The cast relies on a text instance's character being a text character. The font id indexes
    // the table of the movie that character came from, and the entry is checked to be a font
    // before it is cast. setTextFormat turns the id negative, after which this gives null.
    const auto* c = reinterpret_cast<const FytCharacterText*>(text->GetCharacterConst());
    const FytCharacterAnimation* movie = c ? c->base.pParentAnim : nullptr;
    if (!movie || c->nFontID < 0 || c->nFontID >= movie->nCharacters) return nullptr;
    const FytCharacter* font = movie->apCharacters[c->nFontID];
    return font && font->eType == FytCharacterType_Font ? reinterpret_cast<const FytCharacterFont*>(font)->szName
                                                        : nullptr;
}

// Alignment and size come from the field instance and replace whatever was copied from its format,
// so call this after the copy. The result then has real values even where the format left them
// unset.
void FinishFormat(FytTextFormat* out, const FytCharacterTextInst* text)
{
    out->mTextFormat.eAlignment = static_cast<FytStringAlignment>(text->GetAlignment());
    out->mTextFormat.fSize = text->GetFontSize();
}

}  // namespace

FytValue* H::sMethod_setTextFormat(FytValue* pThis, int nArgs)
{
    FytCharacterTextInst* text = FieldOf(pThis);
    // Up to three arguments are accepted but only the first is read, so the format applies to the
    // whole field.
    if (!text || nArgs >= 4 || nArgs < 1) return Undefined();
    FytValue* a = Arg(0);
    if (!a->getIsDefined() || a->getVtblIndex() != FytVFT_TextFormat) return Undefined();
    TextFormat& given = static_cast<FytTextFormat*>(a)->mTextFormat;
    TextFormat* own = text->GetTextFormatWritable();
    // Saved before the copy below can overwrite it. The old and new style bits are then combined,
    // so bits already on the field stay set.
    const uint32_t style = own ? own->nFontStyle : 0;
    if (!own) {
        own = new TextFormat(&given);
        if (!own) return Undefined();
        text->SetTextFormat(own);
    } else {
        own->copyTextFormatObj(&given);
    }
    own->nFontStyle = style | given.nFontStyle;
    if (given.pFontName.Size() != 0) own->pFontName = given.pFontName;
    const auto restyle = [text](unsigned long flags) {
        text->ClearStateFlags(0x1);  // the laid-out string is stale
        text->SetStateFlags(flags);
    };
    // A colour of -1 means unset, as does a size of -1, so members the script did not give cause
    // no restyling.
    if (given.nColor != -1) restyle(0x10400);
    if (given.fSize != -1.0f) {
        // Sizes of 0 or below become 1, but exactly -1 counts as unset and does not get here. The
        // clamp comes before the two uses below so that the format and the field agree; the
        // earlier copy took the unclamped value.
        if (given.fSize <= 0.0f) given.fSize = 1.0f;  // written back into the argument too
        own->fSize = given.fSize;
        text->SetFontSize(given.fSize);
        restyle(0x10004);
    }
    if (given.eAlignment != FytStringAlignment_None) {
        text->SetAlignment(given.eAlignment);
        restyle(0x20004);
    }
    if (given.nColor != -1) restyle(0x400);
    // The character is shared by every field placed from it.
    auto* c = reinterpret_cast<FytCharacterText*>(const_cast<FytCharacter*>(text->GetCharacterConst()));
    // Testing for a positive id makes this a one-time change: 7 becomes -7, and a second call
    // leaves it there instead of flipping it back.
    if (c && c->nFontID > 0) c->nFontID = -c->nFontID;
    return Undefined();
}

FytValue* H::sMethod_getNewTextFormat(FytValue* pThis, int nArgs)
{
    FytCharacterTextInst* text = FieldOf(pThis);
    if (!text || nArgs != 0) return Undefined();
    TextFormat* own = EnsureFormat(text);
    if (!own) return Undefined();
    // The script gets a format object of its own, so the values filled in below do not alter the
    // field's format.
    auto* out = new FytTextFormat(own);
    if (!out) return Undefined();
    if (out->mTextFormat.nColor == -1) out->mTextFormat.nColor = static_cast<int32_t>(text->GetTextColor());
    const char* font = FieldFontName(text);
    // Set in either case, so the copied font name does not survive here; getTextFormat keeps it
    // when the character yields no font.
    out->mTextFormat.pFontName = font ? font : "";
    FinishFormat(out, text);
    return out;
}

FytValue* H::sMethod_getTextFormat(FytValue* pThis, int nArgs)
{
    FytCharacterTextInst* text = FieldOf(pThis);
    // Up to two arguments are accepted and neither is read; the result describes the whole field.
    if (!text || nArgs >= 3) return Undefined();
    auto* out = new FytTextFormat(gpUndefinedValue, 0.0f, 0xFFFFFFFFu, 0, 0, 0, 0, 0, FytBoolean::Create(true), 0, 0,
                                  0, 0);
    if (!out) return Undefined();
    if (TextFormat* own = EnsureFormat(text)) out->mTextFormat.copyTextFormatObj(own);
    // Marks italic, underline and bold as specified, so they read as a definite yes or no and not
    // as unset. It must follow the copy, which could overwrite the style bits.
    out->mTextFormat.nFontStyle |= kFytItalicSpecified | kFytUnderlineSpecified | kFytBoldSpecified;
    // Keeps the low 24 bits, so 0xFF336699 is reported as 0x336699. getNewTextFormat passes the
    // colour on unmasked. After the mask the value cannot equal the -1 that means unset.
    if (out->mTextFormat.nColor == -1) out->mTextFormat.nColor = static_cast<int32_t>(text->GetTextColor() & 0xFFFFFF);
    if (const char* font = FieldFontName(text)) out->mTextFormat.pFontName = font;
    FinishFormat(out, text);
    return out;
}
