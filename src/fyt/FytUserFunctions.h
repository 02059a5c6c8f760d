// The table of host callbacks through which the runtime allocates, loads,
// draws and talks to the game.
#pragma once

#include "fyt/FytInitParms.h"

// Declarations are enough for the signatures below, even for the shared pointer passed by value.
// Code that calls or implements pfnLoadAnimation needs the full FytSharedPtr.
class FytValue;
class FytFile;
template <class T> class FytSharedPtr;
struct FytSavedInputRecord;
struct FytAllocateStringParameters;
struct FytRenderInfo;
namespace FytMath {
struct Mat44_t;
}
struct FytCXForm;
struct FytSysClock;
struct FytEffectData;

// A flat table of plain function pointers, so a host callback needs exactly the signature of its
// slot and gets no object of its own. What a callback works on must come from its arguments or
// from global state.
struct FytUserFunctions {
    // Writes zeros over the whole object. Fill the slots after construction; one left alone stays
    // null and must not be called.
    FytUserFunctions();

    void* (*pfnMemAlloc)(unsigned long size);
    void* (*pfnMemAllocPerm)(unsigned long size);
    void (*pfnMemFree)(void* p);
    void (*pfnMemFreeSize)(void* p, unsigned long size);
    void (*pfnAssertFail)(const char* expression, const char* file, unsigned line);
    void (*pfnAssertFailMsg)(const char* expression, const char* message, const char* file, unsigned line);
    void (*pfnSetBackgroundColour)(unsigned colour);
    // Variadic, so the host's function must be variadic too, not one that takes a va_list.
    void (*pfnDebugPrint)(const char* format, ...);
    void (*pfnDebugAddSavedInput)(FytSavedInputRecord* record, int size);
    void (*pfnDebugSetScreenGrabPending)(const char* tick);
    // The file comes by value: the callback has its own reference while it runs. A host that
    // completes the load later must keep a copy, as AnimationPackage does in mFilePtr.
    void (*pfnLoadAnimation)(const char* name, FytSharedPtr<FytFile> file);
    // The user handle given when the load was completed. For loads through AnimationPackage that
    // is the package itself.
    void (*pfnFreeAnimation)(void* userData);
    void (*pfnFreeConstantTable)(void* constTable);
    void (*pfnLoadAnimationCompleted)(const char* fileName, const char* targetName);
    void (*pfnCommand)(const char* command, const char* parameters);
    FytValue* (*pfnLoadVariables)(const char* url);
    FytValue* (*pfnLoadVariablesNULL)();
    void (*pfnSetExternVariable)(const char* name, const char* value);
    FytValue* (*pfnGetExternVariable)(const char* name);
    void (*pfnSendVariables)(const char*, const char*, const char*, const char*, int);
    void* (*pfnAllocateString)(FytAllocateStringParameters* parameters);
    void (*pfnDeallocateString)(void* string, unsigned);
    void (*pfnDrawString)(void* string, FytRenderInfo* info);
    void* (*pfnLoadSound)(void* userData, int characterIndex, const char* exportName);
    void (*pfnFreeSound)(void* sound);
    void (*pfnStartSound)(void* sound, const char* name);
    void (*pfnStartSoundStream)(void* sound, int);
    // Textures, sounds, rendering units and effects pass through as void*, so the compiler can't
    // tell a texture from a sound. A handle must go back only to the callbacks of its own kind.
    void* (*pfnLoadTexture)(void* userData, int characterIndex);
    void (*pfnFreeTexture)(void* texture);
    void (*pfnBindTexture)(void* userData, int characterIndex, void* texture);
    void* (*pfnLoadRenderingUnit)(void* userData, int characterIndex);
    void (*pfnFreeRenderingUnit)(void* geometry);
    void (*pfnSetVertexMatrix)(FytMath::Mat44_t* matrix);
    void (*pfnSetColourTransform)(FytCXForm* transform);
    void (*pfnDrawRenderingUnit)(void* geometry, FytRenderInfo* info);
    void (*pfnCustomControlRender)(const char* type, const char* target, void* geometry, const char* properties,
                                   FytRenderInfo* info);
    bool (*pfnCustomControlUpdate)(void* geometry);
    void* (*pfnCreateCustomControlZid)(void* geometry, const char* target, FytValue* clip, void* previousId, bool);
    void (*pfnDestroyCustomControlZid)(void* control);
    void (*pfnCustomControlRenderWithZid)(void* control, void*, FytRenderInfo* info);
    void (*pfnOnUnload)(FytValue* clip);
    int (*pfnPointHitTest)(float x, float y, void*);
    // The host fills the whole record. Months count from 0 and dates from 1, so the first of March
    // is Month 2, Date 1.
    void (*pfnGetRealTimeClock)(FytSysClock* out, bool);
    int (*pfnGetBytesTotal)(const char* name, FytGetBytesEnum kind);
    int (*pfnGetBytesLoaded)(const char* name, FytGetBytesEnum kind);
    void (*pfnUninitializedVarAccess)(const char* name);
    float (*pfnGetStageHeight)();
    float (*pfnGetStageWidth)();
    void (*pfnCustomSavedInputHandler)(void* data, unsigned size);
    void (*pfnPlaySavedInputsDone)(bool finished, const char*);
    void (*pfnHandleZombieState)(bool leaked, bool, const char* clipName, const char* fileName);
    void (*pfnPushRenderFlags)(const char* name);
    void (*pfnPopRenderFlags)(const char* name);
    void* (*pfnSyncOpenFile)(const char* name);
    void (*pfnSyncWriteToFile)(void* file, unsigned, void* data, unsigned size);
    void (*pfnSyncCloseFile)(void* file);
    unsigned (*pfnGetCurrentTime)();
    // The effect data comes by reference and the clip by pointer; the returned handle is untyped,
    // like those of textures.
    void* (*pfnCreateEffect)(FytEffectData& data, FytValue* clip);
    void (*pfnDestroyEffect)(void* effect);
    void (*pfnPushEffect)(FytRenderInfo& info);
    void (*pfnPopEffect)(FytRenderInfo& info);
};

// 61 pointers of 4 bytes make 244 bytes, so this holds only where pointers have 32 bits. It
// catches an added or a lost slot, but not two slots that changed places.
static_assert(sizeof(FytUserFunctions) == 61 * 4, "61 callback slots");

extern FytUserFunctions gFytFuncs;
