// The built-in members of a clip: the movie-clip table every clip answers
// and the text-field table of dynamic text fields.
#include <cctype>
#include <cstring>
#include <iterator>

#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCIHNativeFunctionHelper.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/scene/FytDisplayList.h"
#include "fyt/scene/FytAnimationTarget.h"
#include "fyt/FytRuntime.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytBuiltIns.h"
#include "fyt/value/FytNativeHash.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"
#include "fyt/value/FytStringPool.h"

namespace {

// Answers script reads and writes of a clip's built-in members by turning the name into a numeric
// id and switching on it. Dynamic text fields try their own table first and fall back to the
// movie-clip one, so a text-specific answer wins. Reads return a value, or null when no built-in
// has that name; writes return nonzero when handled and 0 when not. Event handlers are stored in
// the clip's hash together with a bit that the event code tests, and writing one can also change
// the target's input set.
struct FytMemberName {
    const char* name;
    int id;
};

// Any exact lookup will do for these short tables.
int FytFindMember(const FytMemberName* table, std::size_t n, const QxStringC* name)
{
    // The match is exact and respects case. Zero means not found, which is why both id enums start
    // at 1.
    if (!name) return 0;
    for (std::size_t i = 0; i < n; ++i)
        if (std::strcmp(name->c_str(), table[i].name) == 0) return table[i].id;
    return 0;
}

// The ranges carry meaning: SpriteMemberSet treats ids from kFirstEvent up as handlers and lower
// ids without a case as unhandled. The ids 128 to 131 lie among the methods but are properties, so
// each has its own case ahead of the default.
enum SpriteMember {
    kX = 1, kY, kXScale, kYScale, kCurrentFrame, kTotalFrames, kAlpha, kVisible, kWidth, kHeight, kRotation, kTarget,
    kFramesLoaded, kName, kDropTarget, kUrl, kHighQuality, kFocusRect, kSoundBufTime, kQuality, kXMouse, kYMouse,
    kExtern, kSetInterval, kClearInterval, kIsNaN, kUnescape, kEscape, kBoolean, kBlendMode, kFilters, kParseInt,
    kParseFloat,
    kFirstMethod = 100, kZ = 128, kXRotation = 129, kYRotation = 130, kRenderFlags = 131, kLastMethod = 132,
    kFirstEvent = 200, kOnData = 200, kOnDragOut, kOnDragOver, kOnEnterFrame, kOnKeyDown, kOnKeyUp, kOnKillFocus,
    kOnLoad, kOnMouseDown, kOnMouseMove, kOnMouseUp, kOnPress, kOnRelease, kOnReleaseOutside, kOnRollOut,
    kOnRollOver, kOnSetFocus, kOnUnload, kOnMouseWheel,
};

// Methods are listed by bare number, and these are the codes given to FytClipMethodOfCode, so a
// changed number makes a name answer with another method.
const FytMemberName kSpriteMembers[] = {
    {"_x", kX}, {"_y", kY}, {"_xscale", kXScale}, {"_yscale", kYScale}, {"_currentframe", kCurrentFrame},
    {"_totalframes", kTotalFrames}, {"_alpha", kAlpha}, {"_visible", kVisible}, {"_width", kWidth},
    {"_height", kHeight}, {"_rotation", kRotation}, {"_target", kTarget}, {"_framesloaded", kFramesLoaded},
    {"_name", kName}, {"_droptarget", kDropTarget}, {"_url", kUrl}, {"_highquality", kHighQuality},
    {"_focusrect", kFocusRect}, {"_soundbuftime", kSoundBufTime}, {"_quality", kQuality}, {"_xmouse", kXMouse},
    {"_ymouse", kYMouse}, {"extern", kExtern}, {"setInterval", kSetInterval}, {"clearInterval", kClearInterval},
    {"isNaN", kIsNaN}, {"unescape", kUnescape}, {"escape", kEscape}, {"Boolean", kBoolean},
    {"blendMode", kBlendMode}, {"filters", kFilters}, {"parseInt", kParseInt}, {"parseFloat", kParseFloat},
    {"attachMovie", 100}, {"duplicateMovieClip", 101}, {"getURL", 102}, {"gotoAndPlay", 103}, {"gotoAndStop", 104},
    {"loadMovie", 105}, {"loadVariables", 106}, {"play", 107}, {"prevFrame", 108}, {"removeMovieClip", 109},
    {"stop", 110}, {"getBytesLoaded", 111}, {"getBytesTotal", 112}, {"nextFrame", 113}, {"createTextField", 114},
    {"getDepth", 115}, {"createEmptyMovieClip", 116}, {"getBounds", 117}, {"hitTest", 118},
    {"removeTextField", 119}, {"swapDepths", 120}, {"unloadMovie", 121}, {"setMask", 122},
    {"getNewTextFormat", 123}, {"getTextFormat", 124}, {"setTextFormat", 125}, {"startDrag", 126},
    {"localToGlobal", 127}, {"_z", kZ}, {"_xrotation", kXRotation}, {"_yrotation", kYRotation},
    {"_renderflags", kRenderFlags}, {"globalToLocal", 132},
    {"onData", kOnData}, {"onDragOut", kOnDragOut}, {"onDragOver", kOnDragOver}, {"onEnterFrame", kOnEnterFrame},
    {"onKeyDown", kOnKeyDown}, {"onKeyUp", kOnKeyUp}, {"onKillFocus", kOnKillFocus}, {"onLoad", kOnLoad},
    {"onMouseDown", kOnMouseDown}, {"onMouseMove", kOnMouseMove}, {"onMouseUp", kOnMouseUp}, {"onPress", kOnPress},
    {"onRelease", kOnRelease}, {"onReleaseOutside", kOnReleaseOutside}, {"onRollOut", kOnRollOut},
    {"onRollOver", kOnRollOver}, {"onSetFocus", kOnSetFocus}, {"onUnload", kOnUnload},
    {"onMouseWheel", kOnMouseWheel},
};

// These ids overlap the sprite ids, as 1 is both kAutoSize and kX, so an id is meaningful only
// with the table it came from.
enum TextMember {
    kAutoSize = 1, kBackground, kBackgroundColor, kBorder, kBorderColor, kHScroll, kLength, kMaxChars, kMaxScroll,
    kMultiline, kScroll, kText, kTextColor, kTextHeight, kTextWidth, kType, kVariable, kWordWrap, kTextHeightBox,
    kTextWidthBox, kMouseWheelEnabled,
};

// _width and _height also appear in the sprite table; a text field reaches that version only when
// the text lookup gives null or the text setter gives a negative result.
const FytMemberName kTextMembers[] = {
    {"autoSize", kAutoSize}, {"background", kBackground}, {"backgroundColor", kBackgroundColor},
    {"border", kBorder}, {"borderColor", kBorderColor}, {"hscroll", kHScroll}, {"length", kLength},
    {"maxChars", kMaxChars}, {"maxscroll", kMaxScroll}, {"multiline", kMultiline}, {"scroll", kScroll},
    {"text", kText}, {"textColor", kTextColor}, {"textHeight", kTextHeight}, {"textWidth", kTextWidth},
    {"type", kType}, {"variable", kVariable}, {"wordWrap", kWordWrap}, {"_height", kTextHeightBox},
    {"_width", kTextWidthBox}, {"mouseWheelEnabled", kMouseWheelEnabled},
};

// The order is the blend mode less one: mode 3 reads entry 2, "multiply". Reordering would change
// what scripts read back.
const char* const kBlendNames[] = {"normal",   "layer",    "multiply", "screen", "lighten", "darken",  "difference",
                                   "add",      "subtract", "invert",   "alpha",  "erase",   "overlay", "hardlight"};

FytValue* Str(const char* text) { return FytString::Create(text); }
FytValue* Float(float f) { return FytFloat::Create(f); }
FytValue* Int(int32_t n) { return FytInteger::Create(n); }
FytValue* Bool(bool b) { return FytBoolean::Create(b); }
// A null pointer counts as undefined, so callers can test a value before using it.
bool Undefined(const FytValue* v) { return !v || !v->getIsDefined(); }

// X and Y are absent because text fields shift them, and their own cases handle that. Callers pass
// only ids listed here; NUMBER marks all others.
FytProceduralProperty ProceduralOf(int id)
{
    switch (id) {
    case kXScale: return FytProceduralProperty_XScale;
    case kYScale: return FytProceduralProperty_YScale;
    case kAlpha: return FytProceduralProperty_Alpha;
    case kVisible: return FytProceduralProperty_Visible;
    case kWidth: return FytProceduralProperty_Width;
    case kHeight: return FytProceduralProperty_Height;
    case kRotation: return FytProceduralProperty_Rotation;
    case kZ: return FytProceduralProperty_Z;
    case kXRotation: return FytProceduralProperty_XRot;
    case kYRotation: return FytProceduralProperty_YRot;
    default: return FytProceduralProperty_NUMBER;
    }
}

// Handler group B: the pointer, key and mouse handlers that make a clip take input.
bool FytTakesInput(int id)
{
    // This works by exclusion, so it suits handler ids only; a property id would also give true.
    // onPress gives true and onLoad false.
    return id != kOnData && id != kOnEnterFrame && id != kOnLoad && id != kOnUnload;
}

const QxStringC& FiltersKey() { return StringPool::GetString(SC_filters); }

// A new array of copies of the array's elements: objects cloned, the rest shared.
FytArray* CopyElements(FytValue* source, bool deep)
{
    auto* copy = new FytArray();
    // A source that is null or not an array gives an empty array, not null.
    if (!copy || !source || !source->isArray()) return copy;
    FytArray* from = source->c_array();
    for (int i = 0; i < from->GetLength(); ++i) {
        FytValue* e = from->get(i);
        FytValue* element = e && e->isObject() ? e->c_object()->Clone(deep) : e;
        // Null elements are stored as undefined, so the copy keeps its length and positions.
        copy->set(i, element ? element : gpUndefinedValue);
    }
    return copy;
}

}  // namespace

int GetBlendModeValue(const QxStringC* name)
{
    if (!name) return 1;
    // The string pool must hold the 14 blend names in a row from SC_BlendNormal: a match at i = 2
    // gives mode 3.
    for (int i = 0; i < 14; ++i)
        if (name->CompareNoCase(StringPool::GetString(static_cast<StringCode>(SC_BlendNormal + i))) == 0) return i + 1;
    return 1;
}

FytValue* FytCIH::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    if (getVtblIndex() == FytVFT_CIHNone) return gpUndefinedValue;
    if (IsDynamicTextInst()) {
        // A null from the text lookup is no final answer; the name is then tried in the sprite
        // table.
        if (const int id = FytFindMember(kTextMembers, std::size(kTextMembers), name))
            if (FytValue* v = TextMemberLookup(id, mpParent)) return v;
    }
    if (!isCIH(false)) return nullptr;
    const int id = FytFindMember(kSpriteMembers, std::size(kSpriteMembers), name);
    return id ? SpriteMemberLookup(id) : nullptr;
}

FytValue* FytCIH::SpriteMemberLookup(int id) const
{
    // The layout and path helpers take a non-const clip, and building a path can name unnamed
    // clips, so even a read may change state.
    auto* self = const_cast<FytCIH*>(this);
    const FytCharacterSpriteInstBase* timeline = IsTimeline() ? GetSpriteInstBase() : nullptr;
    // Blend modes and filters are offered only for timelines, dynamic text and buttons.
    const bool effects = IsTimeline() || IsDynamicTextInst() || GetKind() == FytCharacterType_Button;
    switch (id) {
    case kX: {
        FytCharacterTextInst* text = GetTextInst();
        // With an alignment other than left or none, and state flag 0x4 set, the field is laid out
        // before its bounds are read, so that the sum below uses the current left edge.
        if (text && text->GetBoxAlignment() != FytStringAlignment_Left &&
            text->GetBoxAlignment() != FytStringAlignment_None && (text->GetStateFlags() & 0x4))
            EnsureStringAllocated(self, mpParent);
        // A text field reports its visible edge: position 12 with bounds starting at -2 reads as
        // 10. Clips without a text item add 0.
        return Float(GetProceduralProperty(FytProceduralProperty_X) + (text && text->Item() ? text->Item()->mrBounds.fLeft : 0.0f));
    }
    case kY: {
        const FytCharacterTextInst* text = GetTextInst();
        return Float(GetProceduralProperty(FytProceduralProperty_Y) + (text && text->Item() ? text->Item()->mrBounds.fTop : 0.0f));
    }
    case kXScale: case kYScale: case kAlpha: case kWidth: case kHeight: case kRotation: case kZ: case kXRotation:
    case kYRotation:
        return Float(GetProceduralProperty(ProceduralOf(id)));
    // Visibility travels as a float, and only exactly 1 reads as true.
    case kVisible: return Bool(GetProceduralProperty(FytProceduralProperty_Visible) == 1.0f);
    // Frames are stored from 0 and reported from 1, so mnFrame 4 reads as 5. Clips that are not
    // timelines read 0.
    case kCurrentFrame: return timeline ? Float(static_cast<float>(timeline->mnFrame + 1)) : Float(0.0f);
    case kTotalFrames:
    // Both names give the same count, so a script that waits for the two to match passes at once.
    case kFramesLoaded: return Float(timeline ? static_cast<float>(timeline->GetFrameCount()) : 0.0f);
    case kName: return Str(mMyName.c_str());
    case kDropTarget: return Str(mszDropTarget.c_str());
    case kRenderFlags: {
        const FytRenderItem* item = GetRenderItem();
        // The kind is checked before the cast below, since only these kinds are treated as having
        // a sprite render item; the rest read an empty string.
        const bool sprite = item && (IsTimeline() || GetKind() == FytCharacterType_Button ||
                                     GetKind() == FytCharacterType_CustomControl);
        return Str(sprite ? static_cast<const FytRenderItemSprite*>(item)->GetRenderFlags().c_str() : "");
    }
    case kBlendMode: {
        if (!effects) return Str("normal");
        const uint32_t m = mpCharacterInst->GetBlendMode();
        // Modes 1 to 14 read as names. A value outside that range, 0 included, reads as the number
        // itself.
        return m >= 1 && m <= 14 ? Str(kBlendNames[m - 1]) : Int(static_cast<int32_t>(m));
    }
    case kFilters: {
        if (!effects || !mpCharacterInst) return gpUndefinedValue;
        FytNativeHash* hash = mpCharacterInst->EnsureNativeHash(8);
        if (!hash) return gpUndefinedValue;
        FytValue* stored = hash->Lookup(&FiltersKey());
        // The first read stores an empty array, so later reads find one in place.
        if (Undefined(stored)) {
            stored = new FytArray();
            if (stored) hash->Set(&FiltersKey(), stored);
        }
        // Scripts get a deep copy, so editing the returned array or its filters has no effect
        // until the array is assigned back.
        return CopyElements(stored, true);
    }
    case kSetInterval: return gpCBsetInterval;
    case kClearInterval: return gpCBclearInterval;
    case kIsNaN: return gpCBisNaN;
    case kUnescape: return gpCBunescape;
    case kEscape: return gpCBescape;
    case kBoolean: return gpCBboolean;
    case kParseInt: return gpCBparseInt;
    case kParseFloat: return gpCBparseFloat;
    case kTarget:
    case kUrl: {
        QxStringC path;
        // _target gives the slash form of the path and _url the dot form.
        if (id == kTarget)
            getName2(self, path);
        else
            getName(self, path);
        return Str(path.c_str());
    }
    default:
        // Each id without a case above arrives here, handler names as well as methods.
        return FytClipMethodOfCode(id);
    }
}

int FytCIH::objectMemberSet(FytValue*, const QxStringC* name, FytValue* value)
{
    if (IsDynamicTextInst()) {
        if (const int id = FytFindMember(kTextMembers, std::size(kTextMembers), name)) {
            const int handled = TextMemberSet(id, value);
            // A negative result means the text setter passed on the name, and the sprite table
            // gets its turn; 0 and 1 are final.
            if (handled >= 0) return handled;
        }
    }
    const FytCharacterType k = GetKind();
    // Other kinds have no writable built-ins, so their members are reported as unhandled.
    if (!IsTimeline() && k != FytCharacterType_Button && k != FytCharacterType_Text && k != FytCharacterType_Level)
        return 0;
    const int id = FytFindMember(kSpriteMembers, std::size(kSpriteMembers), name);
    return id ? SpriteMemberSet(id, name, value) : 0;
}

int FytCIH::SpriteMemberSet(int id, const QxStringC* name, FytValue* value)
{
    const bool effects = IsTimeline() || IsDynamicTextInst() || GetKind() == FytCharacterType_Button;
    switch (id) {
    case kX:
    case kY: {
        if (Undefined(value)) return 0;
        // The 2 added for text fields counters the bounds offset added on reading: 10 is passed on
        // as 12, and with bounds starting at -2 that reads as 10 again.
        const float v = value->toFloat() + (IsDynamicTextInst() ? 2.0f : 0.0f);
        SetProceduralProperty(id == kX ? FytProceduralProperty_X : FytProceduralProperty_Y, v, true);
        return 1;
    }
    case kXScale: case kYScale: case kAlpha: case kVisible: case kWidth: case kHeight: case kRotation: case kZ:
    case kXRotation: case kYRotation:
        // An undefined value leaves the property untouched and the write unhandled.
        if (Undefined(value)) return 0;
        SetProceduralProperty(ProceduralOf(id), value->toFloat(), true);
        return 1;
    case kName: {
        if (Undefined(value)) return 0;
        QxStringC newName;
        value->toString(newName);
        // The parent's hash is keyed by child name, so a rename must move the entry as well. With
        // no such hash, only the name changes.
        FytNativeHash* parentHash = mpParent ? mpParent->GetNativeHash() : nullptr;
        if (!parentHash) {
            mMyName = newName;
            return 1;
        }
        // Unset may drop the hash's reference to this clip, so an extra one is held until Set has
        // stored it again. The old entry is removed while mMyName still holds the old key.
        AddRef();
        parentHash->Unset(&mMyName);
        mMyName = newName;
        parentHash->Set(&mMyName, this);
        Release();
        return 1;
    }
    case kBlendMode: {
        if (!effects) return 0;
        // Mode 1 stands for null, undefined, unknown names and values of other types. Numbers are
        // passed on without a range check.
        long m = 1;
        if (value && value->isString()) {
            QxStringC text;
            value->toString(text);
            m = GetBlendModeValue(&text);
        } else if (value && value->getIsDefined() && (value->isInteger() || value->isFloat())) {
            m = value->toInteger();
        }
        mpCharacterInst->SetBlendMode(static_cast<unsigned long>(m));
        // Only modes above 1 set the flag, so assigning "normal" clears it again.
        SetBit(kHasBlendMode, m > 1);
        return 1;
    }
    case kFilters: {
        if (!effects) return 0;
        if (value && value->isArray()) {
            FytNativeHash* hash = mpCharacterInst->EnsureNativeHash(8);
            // The array is new but the copy is not deep, unlike on reading. Later additions to the
            // script's own array do not reach the stored one.
            FytArray* copy = CopyElements(value, false);
            if (hash && copy) hash->Set(&FiltersKey(), copy);
            // An empty array is stored but clears the flag, so the flag means at least one filter
            // is set.
            SetBit(kHasFilters, copy && copy->GetLength() > 0);
        } else if (Undefined(value)) {
            // Storing undefined makes the next read start from a fresh empty array. Values that
            // are neither arrays nor undefined change nothing, yet still count as handled.
            if (FytNativeHash* hash = mpCharacterInst->EnsureNativeHash(8)) hash->Set(&FiltersKey(), gpUndefinedValue);
            SetBit(kHasFilters, false);
        }
        return 1;
    }
    case kRenderFlags:
        if (value && value->isString() && GetRenderItem() && (IsTimeline() || GetKind() == FytCharacterType_Button)) {
            QxStringC flags;
            value->toString(flags);
            static_cast<FytRenderItemSprite*>(mpCharacterInst->GetRenderItemWritable())->SetRenderFlags(flags);
        }
        return 0;  // also stored as an ordinary member
    default:
        break;
    }
    // Ids below the handlers are read-only properties and method names, and they go back
    // unhandled. So do the two focus handlers and the wheel handler, which get no bit or input set
    // change here.
    if (id < kFirstEvent || id == kOnKillFocus || id == kOnSetFocus || id == kOnMouseWheel) return 0;
    if (IsDynamicTextInst()) return 0;
    FytNativeHash* hash = GetNativeHash();
    // Without a hash the handler cannot be stored, so neither its bit nor the input set changes.
    if (!hash) return 0;
    hash->Set(name, value);
    const uint32_t flag = FytClipEventHandlerBit(*name);
    const bool defined = !Undefined(value);
    // The bit must follow the stored value, because HasEventMember reads only bits: assigning a
    // function to onPress sets it and assigning undefined clears it. This has to come before the
    // HasEvent test below, which would otherwise still see the old handler.
    hash->nEventHandlers = defined ? (hash->nEventHandlers | flag) : (hash->nEventHandlers & ~flag);
    // Gaining onEnterFrame marks the clip dirty; clearing the handler does not undo the mark.
    if (id == kOnEnterFrame && defined) SetDirtyState(true, true);
    // Clearing one handler does not by itself end input: with onPress gone but onRelease, a
    // placement action or an inherited handler left, the clip stays in the set.
    if (!FytTakesInput(id)) return 1;
    // The target's input set follows whether the clip still takes input.
    if (!defined && IsSpriteInst() && !HasEvent(kFytInputClipActionTriggers))
        FytTargetRemoveFromInputSet(this);
    else if (defined && (IsSpriteInst() || IsAnimationInst()))
        FytTargetAddToInputSet(this);
    return 1;
}
