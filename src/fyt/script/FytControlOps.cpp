// The opcodes that steer a run and act on the movie: ends and branches, with
// blocks and targets, the timeline, clips, dragging, URL requests and host
// commands, trace output, and try/catch/finally with throw.
#include <cstring>

#include "fyt/FytUserFunctions.h"
#include "fyt/movie/FytActions.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/script/FytGlobalFunctions.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/render/FytRenderItem.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/script/FytScriptOps.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

using In = FytActionInterpreter;

namespace {

// The prefix of a URL that is a command for the host.
constexpr unsigned long kFytHostCommandPrefixLength = sizeof FSCOMMAND - 1;

// The delta counts from the instruction pointer as it stands after the branch record has been
// taken, so the record must be read even when the branch is not taken.
void Branch(In& in, LocalContextT& local, bool take)
{
    const int32_t delta = FytTakeRecord<FytAction_BranchAddress>(local)->nTargetDelta;
    if (take) local.pInstruction += delta;
    FytDrainWhenEmpty(in);
}

// Replaces the with object; the new one (or null) gets a reference.
void SetWith(LocalContextT& local, FytValue* obj, const unsigned char* removeAt)
{
    // The new object gains its reference before the old one loses its own. If both are the same
    // object with a single reference, the count goes from 1 to 2 and back to 1 instead of touching
    // zero.
    FytSafeAddRef(obj);
    FytSafeRelease(local.pCurWith);
    local.pCurWith = obj;
    local.pRemoveWithAt = removeAt;
}

// The downcast is valid only after the isCIH test. Null and values of other kinds give null, so
// callers can pass an operand or the with object without testing it first.
FytCIH* AsClip(FytValue* v) { return v && v->isCIH(false) ? static_cast<FytCIH*>(v) : nullptr; }

// Play, the frame jumps and goto-frame-2 act on the with object when it is a
// clip, on the context otherwise.
FytCIH* TimelineTarget(const LocalContextT& local)
{
    if (FytCIH* with = AsClip(local.pCurWith)) return with;
    return AsClip(local.pCurrentContext);
}

// The character instance is tested before IsTimeline is asked. Null stands for no clip, a clip
// without an instance and a clip without a timeline alike, and the timeline opcodes then do
// nothing.
FytCharacterSpriteInstBase* SpriteOf(FytCIH* clip)
{
    return clip && clip->GetCharacterInst() && clip->IsTimeline() ? clip->GetSpriteInstBase() : nullptr;
}

void StopTimeline(FytCIH* clip)
{
    if (FytCharacterSpriteInstBase* sprite = SpriteOf(clip)) sprite->SetIsPlaying(false);
}

void SetPlaying(FytCIH* clip, bool play)
{
    if (FytCharacterSpriteInstBase* sprite = SpriteOf(clip)) sprite->SetIsPlaying(play);
}

// The clip must not be null here; callers test their context before they ask.
bool IsLevelClip(const FytCIH* clip) { return clip->GetCharacterInst() && clip->IsLevelInst(); }

// The 0-based frame a goto-frame-2 or call-frame operand names, or -1. A
// string is a path whose last part is a label in the named clip's movie.
long FrameOfOperand(In& in, LocalContextT& local, FytValue* a)
{
    // The path is split into a clip and a label, and the label is looked up in that clip's movie.
    // A clip that cannot be found or has no timeline gives -1, as does an unknown label.
    if (a->isString()) {
        QxStringC scratch, label;
        FytValue* clip = nullptr;
        in.getContext(FytContextValue(local), local.pCurWith, &a->Get_ToString(scratch), &clip, label);
        FytCIH* named = AsClip(clip);
        if (!named || !named->GetCharacterInst() || !named->IsTimeline()) return -1;
        return FytLabelToFrame(named, label.c_str());
    }
    // Script counts frames from 1, while the jumps take them from 0: operand 5 gives frame 4, and
    // operand 0 gives -1, which callers reject as no frame.
    if (a->isInteger()) return static_cast<long>(a->toInteger()) - 1;
    return -1;
}

// Runs one block of a try statement as a bounded run of its own.
void RunBlock(In& in, LocalContextT& local, const unsigned char* start, uint32_t size)
{
    // The height is taken before the run so that values the block leaves behind can be dropped
    // afterwards. With 3 values before and 5 after, two are popped; a block that leaves 3 or fewer
    // pops nothing.
    const long height = in.stack.GetCount();
    in.runStream(start, local.pCurrentContext, static_cast<int>(size), local.pParentCharacter);
    if (in.stack.GetCount() > height) in.stack.Pop(in.stack.GetCount() - height);
}

const char* TextOrEmpty(const char* s) { return s ? s : ""; }

const FytMovie* TimelineMovieOf(const FytCIH* clip)
{
    // The character type decides which cast is valid, since sprites and animations each hold a
    // movie of their own. Other types, and clips without an instance, have no movie, and callers
    // must expect null.
    const FytCharacter* c = clip && clip->GetCharacterInst() ? clip->GetCharacterInst()->GetCharacterConst() : nullptr;
    if (c && c->eType == FytCharacterType_Sprite) return &reinterpret_cast<const FytCharacterSprite*>(c)->movie;
    if (c && c->eType == FytCharacterType_Animation) return &reinterpret_cast<const FytCharacterAnimation*>(c)->movie;
    return nullptr;
}

// Runs the frame's actions on the clip without moving its playhead or changing its play state,
// unlike the goto opcodes.
void FytRunFrameActions(FytCIH* clip, long frame)
{
    if (const FytMovie* movie = TimelineMovieOf(clip)) movie->runFrameActions(clip, static_cast<int>(frame));
}

// The simulation target's linker shows the movie in the clip at the path.
void FytLoadMovie(const char* name, const char* target)
{
    FytTarget* t = FytTarget::GetTargetSim();
    if (t && t->mpLinker) t->mpLinker->Load(QxStringC(name), QxStringC(target), nullptr);
}

}  // namespace

// A label's 0-based frame in the movie the clip plays, or -1.
long FytLabelToFrame(FytCIH* clip, const char* label)
{
    const FytMovie* movie = TimelineMovieOf(clip);
    const QxStringC text(label);
    return movie ? movie->labelToFrame(&text) : -1;
}

// Ending and returning only raise the flag on the local context. Neither touches the value stack.
void In::_FunctionFytActionEnd(In&, LocalContextT& local) { local.bEncounteredReturn = true; }
// The value on top stays as the run's result.
void In::_FunctionFytActionReturn(In&, LocalContextT& local) { local.bEncounteredReturn = true; }
void In::_FunctionFytActionWaitForFrame(In&, LocalContextT&) {}

void In::_FunctionFytActionBranchAlways(In& in, LocalContextT& local) { Branch(in, local, true); }

void In::_FunctionFytActionBranchIfTrue(In& in, LocalContextT& local)
{
    // The condition is read while its value still lies on the stack, because no reference is taken
    // here that would keep it alive after the pop.
    const bool take = FytInput(in, 0)->toBool();
    FytPopInputs(in, 1);
    Branch(in, local, take);
}

void In::_FunctionFytActionBranchIfFalse(In& in, LocalContextT& local)
{
    const bool take = !FytInput(in, 0)->toBool();
    FytPopInputs(in, 1);
    Branch(in, local, take);
}

void In::_FunctionFytActionWith(In& in, LocalContextT& local)
{
    // The end of the block comes from the record as a pointer. It serves both as the place to jump
    // to when the block is skipped and as the address kept with the new with object.
    const unsigned char* end = FytTakeRecord<FytAction_With>(local)->pEnd;
    FytValue* a = FytInput(in, 0);
    // An undefined operand skips the whole block: the with object is cleared and the run goes on
    // at the end address.
    if (!a->getIsDefined()) {
        SetWith(local, nullptr, nullptr);
        local.pInstruction = end;
    } else {
        // A value that is no object holds nothing: the block runs against the context.
        SetWith(local, in.valueToObject(FytContextValue(local), nullptr, a), end);
    }
    FytPopInputs(in, 1);
}

void In::_FunctionFytActionSetTarget(In& in, LocalContextT& local)
{
    const char* target = TextOrEmpty(FytTakeRecord<FytAction_SetTarget>(local)->szTarget);
    if (!*target) {
        // An empty target drops the with object, so the opcodes that prefer it act on the context
        // again.
        SetWith(local, nullptr, nullptr);
        return;
    }
    FytValue* obj = nullptr;
    if (target[0] == '.' || target[0] == '/') {
        // Leading ".." pairs step to the parent; the rest of the text is not used.
        FytCIH* clip = local.pCurrentContext;
        for (const char* p = target; p[0] == '.' && p[1] == '.'; p += 2) {
            if (clip && clip->GetParent()) clip = clip->GetParent();
        }
        obj = clip;
    } else {
        // Trailing slashes are cut before the lookup, so "menu/" is looked up as "menu". The
        // lookup gets no with object, so a target set earlier does not change what the path means.
        QxStringC path(target);
        path.TrimRight("/");
        obj = in.getObject(FytContextValue(local), nullptr, &path);
    }
    SetWith(local, obj, nullptr);
}

void In::_FunctionFytActionSetTarget2(In& in, LocalContextT& local)
{
    QxStringC scratch;
    const QxStringC name = FytInput(in, 0)->Get_ToString(scratch);
    // Unlike the form with the target in its record, this lookup also gets the current with
    // object. It has to finish before SetWith, which may release that object. No end address is
    // stored, since no block belongs to a target.
    SetWith(local, name.Size() == 0 ? nullptr : in.getObject(FytContextValue(local), local.pCurWith, &name), nullptr);
    FytPopInputs(in, 1);
}

void In::_FunctionFytActionPlay(In&, LocalContextT& local)
{
    FytCIH* context = local.pCurrentContext;
    // The test is on the context even when a with clip is the one to be played: an undefined
    // context or a level clip makes the opcode do nothing for either.
    if (!context || !context->getIsDefined() || IsLevelClip(context)) return;
    SetPlaying(TimelineTarget(local), true);
}

void In::_FunctionFytActionStop(In&, LocalContextT& local)
{
    FytCIH* context = local.pCurrentContext;
    if (!context || !context->getIsDefined() || !context->GetCharacterInst() || IsLevelClip(context)) return;
    SetPlaying(context, false);  // never the with object
}

void In::_FunctionFytActionNextFrame(In&, LocalContextT& local)
{
    // Steps the context's own timeline and ignores the with object. The sprite is stopped after
    // the jump, so stepping also ends playback.
    if (FytCharacterSpriteInstBase* sprite = SpriteOf(local.pCurrentContext)) {
        local.pCurrentContext->jumpToFrame(sprite->mnFrame + 1);
        sprite->SetIsPlaying(false);
    }
}

void In::_FunctionFytActionPrevFrame(In&, LocalContextT& local)
{
    if (FytCharacterSpriteInstBase* sprite = SpriteOf(local.pCurrentContext)) {
        // The frame number is passed on without a range test here; at frame 0 the request is for
        // frame -1.
        local.pCurrentContext->jumpToFrame(sprite->mnFrame - 1);
        sprite->SetIsPlaying(false);
    }
}

void In::_FunctionFytActionGotoFrame(In& in, LocalContextT& local)
{
    // The record's frame number goes to the jump unchanged, whereas the integer operand of
    // goto-frame-2 has one taken off first.
    const int32_t frame = FytTakeRecord<FytAction_GotoFrame>(local)->nFrame;
    if (FytCIH* target = TimelineTarget(local)) {
        target->jumpToFrame(static_cast<int>(frame));
        StopTimeline(target);
    }
    FytDrainWhenEmpty(in);
}

void In::_FunctionFytActionGotoLabel(In&, LocalContextT& local)
{
    const char* label = TextOrEmpty(FytTakeRecord<FytAction_GotoLabel>(local)->szLabel);
    FytCIH* target = TimelineTarget(local);
    if (!target) return;
    // The label is looked up in the movie of the clip that will jump, so the same label can mean
    // different frames under different with objects.
    const long frame = FytLabelToFrame(target, label);
    if (frame < 0) return;  // a label the movie does not have changes nothing
    target->jumpToFrame(static_cast<int>(frame));
    StopTimeline(target);
}

void In::_FunctionFytActionGotoFrame2(In& in, LocalContextT& local)
{
    const bool play = FytTakeRecord<FytAction_GotoFrame2>(local)->bPlay != 0;
    FytCIH* target = TimelineTarget(local);
    const long frame = FrameOfOperand(in, local, FytInput(in, 0));
    // When the operand names no frame, the play state stays as it was too: the flag from the
    // record counts only together with a jump. The operand is popped in both cases.
    if (frame >= 0 && target) {
        target->jumpToFrame(static_cast<int>(frame));
        SetPlaying(target, play);
    }
    FytPopInputs(in, 1);
}

void In::_FunctionFytActionCallFrame(In& in, LocalContextT& local)
{
    // A path to no clip names no frame.
    const long frame = FrameOfOperand(in, local, FytInput(in, 0));
    // The operand is taken off before the frame's actions run, so they do not find it on top of
    // the stack. The actions run on the context, even if a with object is set.
    FytPopInputs(in, 1);
    if (frame >= 0 && local.pCurrentContext) FytRunFrameActions(local.pCurrentContext, frame);
}

// Places a second instance of the source's character in the display list of the source's parent,
// under the given name and depth. Returns the new clip, or the undefined value when the source is
// no clip with an instance, its parent has no timeline, or the placement fails.
FytValue* _doCloneSprite(FytValue* pCurrentContext, FytValue* pWith, FytValue* pTarget, FytValue* pName, int nDepthInt,
                         FytValue* pInitObject)
{
    FytActionInterpreter& in = gFytActionInterpreter;
    FytCIH* source = AsClip(in.valueToObject(pCurrentContext, pWith, pTarget));
    FytCIH* parent = source ? source->GetParent() : nullptr;
    FytCharacterInst* sourceInst = source ? source->GetCharacterInst() : nullptr;
    FytCharacterSpriteInstBase* list = SpriteOf(parent);
    if (!sourceInst || !list) return gpUndefinedValue;
    QxStringC name;
    pName->toString(name);
    FytCharacterSpriteInstBase* sourceSprite = SpriteOf(source);
    auto* character = const_cast<FytCharacter*>(sourceInst->GetCharacterConst());
    // The clone shares the source's character and gets the source sprite's clip actions, if it has
    // any. The drawing state is copied only after this call, because the new instance must exist
    // first.
    FytCIH* clip = list->mDisplayList.placeObject(nullptr, nDepthInt, character, &name, parent, 1, 0, nullptr, nullptr,
                                                  sourceSprite ? sourceSprite->mpClipActions : nullptr, 0.0f,
                                                  pInitObject, -1, 0, nullptr);
    if (!clip || !clip->GetCharacterInst()) return gpUndefinedValue;
    clip->GetCharacterInst()->CopyRenderDataFrom(sourceInst);
    // The init object's members win over the copied drawing state.
    if (const FytNativeHash* init = pInitObject ? pInitObject->GetNativeHashVirtual() : nullptr) {
        for (FytHashItem* item = init->GetFirstItem(); item; item = init->GetNextItem(item)) {
            // These two keys are left out so that copying the init object's members does not
            // overwrite the clone's own prototype links.
            if (item->Key.EqualNoCase("__proto__") || item->Key.EqualNoCase("prototype")) continue;
            in.setVariable(clip, nullptr, &item->Key, item->mValue, 1, 1, 0);
        }
    }
    FytAnimationTarget::TickNewInsts();
    return clip;
}

void In::_FunctionFytActionCloneSprite(In& in, LocalContextT& local)
{
    // From the top of the stack down, the operands are the depth, the new name and the source. The
    // returned clip is dropped, so the opcode takes three values and leaves none.
    _doCloneSprite(FytContextValue(local), local.pCurWith, FytInput(in, 2), FytInput(in, 1), FytInput(in, 0)->toInteger(),
                   nullptr);
    FytPopInputs(in, 3);
}

void In::_FunctionFytActionRemoveSprite(In& in, LocalContextT& local)
{
    FytValue* a = FytInput(in, 0);
    if (a->getIsDefined()) {
        FytCIH* clip = AsClip(in.valueToObject(FytContextValue(local), local.pCurWith, a));
        FytCIH* parent = clip ? clip->GetParent() : nullptr;
        // The clip is removed through its parent's display list, so a clip without a parent stays
        // where it is. An undefined operand is only popped.
        if (FytCharacterSpriteInstBase* list = parent && parent->GetCharacterInst() ? parent->GetSpriteInstBase() : nullptr)
            list->mDisplayList.removeClonedObject(clip);
    }
    FytPopInputs(in, 1);
}

void In::_FunctionFytActionTargetPath(In& in, LocalContextT& local)
{
    FytValue* obj = in.valueToObject(FytContextValue(local), local.pCurWith, FytInput(in, 0));
    FytValue* r = gpUndefinedValue;
    // A value that resolves to no object gives the undefined value. The result takes the operand's
    // place, so the stack keeps its height.
    if (obj) {
        QxStringC path;
        if (FytCIH* clip = AsClip(obj)) getName(clip, path);
        r = FytStringFromText(path);
    }
    FytReplaceInputs(in, 1, r);
}

// The controller a host extern variable names for dragging, or -1 outside the four pointers.
static int FytDragController(const char* variable)
{
    // Without the host callback, or when the host does not know the variable, pointer 0 is used.
    FytValue* v = gFytFuncs.pfnGetExternVariable ? gFytFuncs.pfnGetExternVariable(variable) : nullptr;
    // Only the low byte counts: 257 selects pointer 1, while -1 becomes 255 and is turned down as
    // out of range. The result can therefore index the per-pointer drag arrays once it is known
    // not to be negative.
    const int k = v ? static_cast<int>(v->toInteger() & 0xFF) : 0;
    return k < kFytPointers ? k : -1;
}

void In::_FunctionFytActionStartDragMovie(In& in, LocalContextT& local)
{
    FytValue* a = FytInput(in, 0);
    const bool lock = FytInput(in, 1)->toBool();
    FytValue* target = a;
    // A string target is split into a clip and a last name, which is then looked up in that clip.
    // If the path leads to no clip, the target is null and no drag begins, but the operands are
    // still popped.
    if (a->isString()) {
        QxStringC scratch, name;
        FytValue* clip = nullptr;
        in.getContext(FytContextValue(local), local.pCurWith, &a->Get_ToString(scratch), &clip, name);
        target = clip ? in.getVariable(clip, local.pCurWith, &name, 1, 1, 0) : nullptr;
    }
    // The four limits lie below the target, the lock and the constraint flag;
    // they are read only when all seven values are there.
    const bool limits = in.stack.GetCount() >= 7;
    const int k = FytDragController("draggingControllerId");
    FytAnimationTarget* t = FytSimAnimationTarget();
    if (k >= 0 && t && target) {
        // The drag slot holds a reference of its own. It is taken before the old one is released,
        // so starting a drag again on the same clip cannot free it in between.
        target->AddRef();
        FytValue* old = t->mpDragMC[k];
        t->mpDragMC[k] = target;
        // The undefined value marks an empty slot and is stored without a reference, so it must
        // not be released.
        if (old && old != gpUndefinedValue) old->Release();
        // This matrix is used as a record and not as a transform: a to d carry the four limits,
        // and tx and ty the offset between the pointer and the clip.
        FytMatrix& d = t->mDragPos[k];
        d = {-9999.0f, -9999.0f, -9999.0f, -9999.0f, 0.0f, 0.0f};
        FytCIH* clip = AsClip(target);
        if (clip) clip->mszDropTarget = "";
        // Without the lock, the clip keeps its distance to the pointer: with the mouse at x 120
        // and the clip at x 100, tx becomes 20. With the lock, the offset stays 0.
        if (!lock && clip && clip->GetCharacterInst()) {
            const FytMatrix* m = clip->GetRenderItem() ? clip->GetRenderItem()->GetPositionMatrixConst() : nullptr;
            d.tx = static_cast<float>(FytAnimationTarget::snXMousePos[k]) - (m ? m->tx : 0.0f);
            d.ty = static_cast<float>(FytAnimationTarget::snYMousePos[k]) - (m ? m->ty : 0.0f);
        }
        if (limits) {
            // The limits are read from the top of the stack down, so the one pushed last goes to d
            // and the one pushed first to a.
            d.d = FytInput(in, 3)->toFloat();
            d.c = FytInput(in, 4)->toFloat();
            d.b = FytInput(in, 5)->toFloat();
            d.a = FytInput(in, 6)->toFloat();
        }
    }
    FytPopInputs(in, limits ? 7 : 3);
}

void In::_FunctionFytActionStopDragMovie(In&, LocalContextT&)
{
    const int k = FytDragController("stopDraggingControllerId");
    FytAnimationTarget* t = FytSimAnimationTarget();
    if (k < 0 || !t) return;
    FytValue* m = t->mpDragMC[k];
    if (FytCIH* clip = AsClip(m)) {
        // The drop test uses the clip's own position at the moment the drag stops, not the mouse
        // position.
        const float x = clip->GetProceduralProperty(FytProceduralProperty_X);
        const float y = clip->GetProceduralProperty(FytProceduralProperty_Y);
        FytCIH* parent = clip->GetParent();
        const FytDisplayListState* state = parent ? parent->GetDisplayListState() : nullptr;
        FytCIH* candidate = nullptr;
        const QxStringC noName;
        if (state && clip->GetRenderItem()) state->findInst(clip->GetRenderItem()->GetDepth(), &noName, &candidate);
        // The nearest clip below the dragged one whose box holds its stop position.
        while (candidate && candidate->getVtblIndex() == FytVFT_CharacterInstHandle) {
            FytRect r;
            candidate->GetBoundingRect(&r);
            // All four edges belong to the box, so a position exactly on the border counts as a
            // hit.
            if (r.fLeft <= x && x <= r.fRight && r.fTop <= y && y <= r.fBottom) {
                clip->mszDropTarget = candidate->mMyName;
                break;
            }
            FytCIH* next = nullptr;
            // A candidate without a render item has no depth from which the search could go on, so
            // it ends with no drop target found.
            if (!candidate->GetRenderItem()) break;
            state->findInst(candidate->GetRenderItem()->GetDepth(), &noName, &next);
            candidate = next;
        }
    }
    // Gives back the reference the start of the drag took. The slot then gets the uncounted
    // undefined value, which the next start knows not to release. If nothing was being dragged,
    // there is nothing to release.
    if (m && m != gpUndefinedValue) m->Release();
    t->mpDragMC[k] = gpUndefinedValue;
}

void In::_FunctionFytActionGetUrl(In&, LocalContextT& local)
{
    const FytAction_GetUrl* r = FytTakeRecord<FytAction_GetUrl>(local);
    const char* url = TextOrEmpty(r->szUrl);
    const char* window = TextOrEmpty(r->szWin);
    if (isFSCommand(url)) {
        // The host gets the text after the prefix as the command and the window text as its
        // argument. A command ends the opcode even without a host callback, so it is never taken
        // for a movie name.
        if (gFytFuncs.pfnCommand) gFytFuncs.pfnCommand(url + kFytHostCommandPrefixLength, window);
        return;
    }
    QxStringC name(url);
    // Only names ending in .swf, in upper or lower case, and an empty name reach the loader. Any
    // other URL does nothing here, while the stack form of this opcode loads variables from it.
    if (name.EndWithRemoveIgnoreCase(".swf") || name.Size() == 0) FytLoadMovie(name.c_str(), window);
}

void In::_FunctionFytActionGetUrl2(In& in, LocalContextT& local)
{
    // The target lies on top and the URL below it. Both are popped on each of the three paths:
    // host command, movie and variables.
    FytValue* a = FytInput(in, 0);
    QxStringC url, targetText;
    FytInput(in, 1)->toString(url);
    if (isFSCommand(url.c_str())) {
        a->toString(targetText);
        if (gFytFuncs.pfnCommand) gFytFuncs.pfnCommand(url.c_str() + kFytHostCommandPrefixLength, targetText.c_str());
        FytPopInputs(in, 2);
        return;
    }
    if (url.Size() == 0 || url.EndWithRemoveIgnoreCase(".swf")) {
        a->toString(targetText);
        // If the target text names a variable that holds a clip, the clip's own name replaces the
        // text; otherwise the text is used as it stands.
        FytValue* v = in.getVariable(FytContextValue(local), local.pCurWith, &targetText, 1, 1, 0);
        if (FytCIH* clip = AsClip(v)) getName(clip, targetText);
        // The pop can come before the load because url and targetText are local strings.
        FytPopInputs(in, 2);
        FytLoadMovie(url.c_str(), targetText.c_str());
        return;
    }
    FytValue* target = a;
    if (a->isString()) {
        QxStringC scratch;
        target = in.getVariable(FytContextValue(local), local.pCurWith, &a->Get_ToString(scratch), 1, 1, 0);
    }
    // The target may be kept alive only by the stack, so it gets a reference before the pop and
    // loses it once the variables have been requested.
    target->AddRef();
    FytPopInputs(in, 2);
    in.loadVariables(target, local.pCurWith, &url);
    target->Release();
}

void In::_FunctionFytActionTrace(In& in, LocalContextT&)
{
    QxStringC scratch;
    // The text may refer to scratch or to the string inside the operand, so scratch must outlive
    // it and the pop must wait until the line is printed.
    const QxStringC& text = FytInput(in, 0)->Get_ToString(scratch);
    if (gFytFuncs.pfnDebugPrint) gFytFuncs.pfnDebugPrint("FytTrace: %s\n", text.c_str());
    FytPopInputs(in, 1);
}

void In::_FunctionFytActionTraceStart(In& in, LocalContextT& local)
{
    // The operand's own address is kept because the skip distance is measured from it, not from
    // the byte after it.
    const unsigned char* operand = local.pInstruction;
    const int32_t count = FytTakeUnpadded<int32_t>(local);
    // Takes off what the call set-up before it left.
    FytValue* v = FytInput(in, 0);
    // Tells a real value from what FytInput gives on an empty stack, so that an empty stack is not
    // read as a call set-up.
    const bool hadValue = in.stack.GetCount() > 0;
    FytPopInputs(in, 1);
    if (hadValue && v == gpGlobalGlobalObject) {
        v = FytInput(in, 0);
        FytPopInputs(in, 1);
    }
    // An integer says how many more values to drop. With the global object on top, then 2, then
    // two arguments, all four values are taken off.
    if (hadValue && v->isInteger()) FytPopInputs(in, v->toInteger());
    // The count includes its own four bytes: a count of 20 resumes 20 bytes after the start of the
    // operand, which is 16 bytes after its end.
    if (in.mbSkipTraceBytecodes) local.pInstruction = operand + count;
}

void In::_FunctionFytActionThrow(In& in, LocalContextT&)
{
    // The value is recorded as thrown while the stack still holds it. The try opcode later
    // releases the recorded reference or passes it on.
    in.ThrowValue(FytInput(in, 0));
    FytPopInputs(in, 1);
}

void In::_FunctionFytActionTry(In& in, LocalContextT& local)
{
    const auto* r = FytTakeRecord<FytAction_TryCatchFinallyBlock>(local);
    // The three blocks follow the record without gaps. With sizes 10, 20 and 5, the catch block
    // starts at 10, the finally block at 30, and the run resumes at 35.
    const unsigned char* tryStart = local.pInstruction;
    const unsigned char* catchStart = tryStart + r->uTryCodeSize;
    const unsigned char* finallyStart = catchStart + r->uCatchCodeSize;
    // The outer run is moved past all three blocks before any of them runs, since each is run from
    // its own start address and size.
    local.pInstruction = finallyStart + r->uFinallyCodeSize;
    const long height = in.stack.GetCount();

    RunBlock(in, local, tryStart, r->uTryCodeSize);
    // Without a catch block the thrown value stays pending, so it passes through the finally block
    // and is still set when this opcode ends.
    if (in.mpThrownValue && (r->uFlags & FytTryFlag_HasCatch)) {
        FytValue* caught = in.mpThrownValue;
        if (r->uFlags & FytTryFlag_CatchInRegister) {
            FytScriptFunctionBase::SetRegisterValue(r->uCaughtRegister, caught);
        } else {
            const QxStringC name(TextOrEmpty(r->szCaughtVarName));
            // Inside a function the caught value becomes a local; outside one it is set as a
            // variable on the context.
            if (in.mpCurrentFunction)
                FytScriptFunctionBase::SetInLocalScope(&name, caught);
            else
                in.setVariable(FytContextValue(local), nullptr, &name, caught, 1, 1, 0);
        }
        // The pending value is cleared before the catch block runs, so a value found there
        // afterwards was thrown by that block. The release comes after the register or variable
        // has been given the value.
        in.mpThrownValue = nullptr;
        caught->Release();
        RunBlock(in, local, catchStart, r->uCatchCodeSize);
    }
    if (r->uFlags & FytTryFlag_HasFinally) {
        FytValue* held = in.mpThrownValue;  // keeps the pending value's reference
        // The finally block has to start with nothing pending, so that a throw of its own can be
        // told from the held one. If it throws, the new value replaces the held one; otherwise the
        // held one is pending again.
        in.mpThrownValue = nullptr;
        RunBlock(in, local, finallyStart, r->uFinallyCodeSize);
        if (held) {
            if (in.mpThrownValue)
                held->Release();  // the finally block threw anew
            else
                in.mpThrownValue = held;
        }
    }
    if (in.stack.GetCount() > height) in.stack.Pop(in.stack.GetCount() - height);
}
