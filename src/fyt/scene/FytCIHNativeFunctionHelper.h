// The script methods of movie clips: native functions that a clip's member
// lookup hands out, one shared object per method made on first lookup.
#pragma once

class FytCIH;
class FytValue;
class FytNativeFunction;

#define FYT_CLIP_METHODS(X)                                                                                          \
    X(attachMovie) X(duplicateMovieClip) X(gotoAndPlay) X(gotoAndStop) X(loadMovie) X(loadVariables) X(play)         \
    X(prevFrame) X(removeMovieClip) X(stop) X(getBytesLoaded) X(getBytesTotal) X(nextFrame) X(createTextField)       \
    X(getDepth) X(createEmptyMovieClip) X(getBounds) X(hitTest) X(removeTextField) X(swapDepths) X(unloadMovie)      \
    X(setMask) X(getNewTextFormat) X(getTextFormat) X(setTextFormat) X(localToGlobal) X(globalToLocal)

class FytCIHNativeFunctionHelper {
public:
#define FYT_DECLARE_CLIP_METHOD(name)                                                                                \
    static FytNativeFunction* psMethod_##name;                                                                       \
    static FytValue* sMethod_##name(FytValue* pThis, int nArgs);
    FYT_CLIP_METHODS(FYT_DECLARE_CLIP_METHOD)
#undef FYT_DECLARE_CLIP_METHOD
    // Never filled: startDrag is a member name without a method on clips.
    static FytNativeFunction* psMethod_startDrag;
};

// The method of a clip member code, made on first use; null for none.
FytValue* FytClipMethodOfCode(int code);
// The character that an export or import of the clip's movie (or, failing
// that, of an ancestor's) names, ignoring case; null when none does.
struct FytCharacter;
FytCharacter* findCharacterInLibrary(FytCIH* clip, const char* id, bool bSearchImports);
