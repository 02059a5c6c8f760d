/*
 * Loads movies into clips for scripts and reports each load to listener objects. loadClip builds a
 * key from the movie's name and the target's path, stores it in mLoadingSet, sends onLoadStart and
 * hands the loader to the linker. NotifyListeners later matches a movie's name against those keys,
 * recovers the target path and passes the next event to SendToListeners. The key has to be in the
 * set before the linker starts, because a notice without a matching key reaches no listener.
 */
#include "fyt/value/FytMovieClipLoader.h"

#include <cstdarg>
#include <cstring>
#include <iterator>

#include "fyt/FytHostCalls.h"
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/value/FytMethodCache.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

int FytMovieClipLoader::mMaxListeners = 64;
int FytMovieClipLoader::mMaxLoading = 364;
// The index is the notification code: loadClip sends entry 0 itself, and NotifyListeners sends
// entries 1 to 3.
const char* const FytMovieClipLoader::maListenerFunctions[4] = {"onLoadStart", "onLoadComplete", "onLoadInit",
                                                                "onLoadError"};
FytNativeFunction *FytMovieClipLoader::psMethod_loadClip, *FytMovieClipLoader::psMethod_addListener,
    *FytMovieClipLoader::psMethod_getProgress, *FytMovieClipLoader::psMethod_removeListener,
    *FytMovieClipLoader::psMethod_unloadClip;

namespace {

using MCL = FytMovieClipLoader;

const FytCachedMethod kLoaderMethods[] = {
    {"loadClip", 1, &MCL::psMethod_loadClip, MCL::sMethod_loadClip},
    {"addListener", 2, &MCL::psMethod_addListener, MCL::sMethod_addListener},
    {"getProgress", 3, &MCL::psMethod_getProgress, MCL::sMethod_getProgress},
    {"removeListener", 4, &MCL::psMethod_removeListener, MCL::sMethod_removeListener},
    {"unloadClip", 5, &MCL::psMethod_unloadClip, MCL::sMethod_unloadClip},
};

// Clamps so that the cast cannot wrap: -5 gives 0 and 70000 gives 65535, where a bare cast would
// turn 70000 into 4464.
uint16_t LoaderSetSize(int n) { return static_cast<uint16_t>(n < 0 ? 0 : n > 0xFFFF ? 0xFFFF : n); }

// The kind is tested before the cast because self arrives as a plain value; callers must handle
// null.
FytMovieClipLoader* LoaderSelf(FytValue* self)
{
    return self && self->isKind(FytVFT_MovieClipLoader) ? static_cast<FytMovieClipLoader*>(self) : nullptr;
}

FytLinker* SimulationLinker()
{
    FytTarget* target = FytTarget::GetTargetSim();
    return target ? target->mpLinker : nullptr;
}

QxStringC LoaderText(const FytValue* v)
{
    QxStringC text;
    v->toString(text);
    return text;
}

}  // namespace

FytMovieClipLoader::FytMovieClipLoader()
    : FytObject(FytVFT_MovieClipLoader, 8),
      mListenersSet(LoaderSetSize(mMaxListeners), nullptr),
      mLoadingSet(LoaderSetSize(mMaxLoading), nullptr)
{
}

void FytMovieClipLoader::Initialize(const FytInitParmsT& params)
{
    mMaxListeners = params.iListenerSetSize;
    mMaxLoading = params.iMaxNewMovieClipsPerFrame;
}

FytValue* FytMovieClipLoader::objectMemberLookup(FytValue*, const QxStringC* name) const
{
    return FytGetCachedMethodByName(kLoaderMethods, std::size(kLoaderMethods), name);
}

void FytMovieClipLoader::CleanNativeFunctions() { FytCleanCachedMethods(kLoaderMethods, std::size(kLoaderMethods)); }

void FytMovieClipLoader::PreDestroy()
{
    // loadClip gave this pointer to the linker, so it has to be withdrawn before the base class
    // tears the object down.
    FytLoaderForgetMovieClipLoader(this);
    FytObject::PreDestroy();
}

void FytMovieClipLoader::RegisterReferences()
{
    FytObject::RegisterReferences();
    // Slots may be empty anywhere in the array, so the walk covers the whole capacity and skips
    // nulls instead of stopping at mnElements.
    for (uint16_t i = 0; i < mListenersSet.mnMaxElements; ++i)
        if (mListenersSet.maElements[i]) FytRegisterReference(this, mListenersSet.maElements[i], "Listener", 0);
}

void FytMovieClipLoader::DestroyGCPointers()
{
    for (uint16_t i = 0; i < mListenersSet.mnMaxElements; ++i) {
        FytValue* listener = mListenersSet.maElements[i];
        // The slot is emptied before the release, so code run by the listener's destruction does
        // not find a stale pointer here.
        mListenersSet.maElements[i] = nullptr;
        FytSafeRelease(listener);
    }
    mListenersSet.mnElements = 0;
    FytObject::DestroyGCPointers();
}

FytValue* FytMovieClipLoader::GetTargetParameter(long i)
{
    FytValue* v = FytGetNativeArgument(i);
    return v->isInteger() ? _FytGetAnimationAtLevel(v->toInteger()) : v;
}

void FytMovieClipLoader::SendToListeners(const char* name, long argCount, ...)
{
    va_list args;
    va_start(args, argCount);
    // The count at the start caps the number of calls, so handlers that keep adding listeners
    // cannot prolong the loop beyond it.
    const uint16_t held = mListenersSet.mnElements;
    uint16_t called = 0;
    for (uint16_t i = 0; i < mListenersSet.mnMaxElements && called < held; ++i) {
        FytValue* listener = mListenersSet.at(i);
        if (!listener) continue;
        ++called;
        // A handler may remove its own listener.
        listener->AddRef();
        va_list each;
        // Reading a va_list uses it up, so each listener gets a fresh copy of the arguments.
        va_copy(each, args);
        FytCallMemberFunctionV(name, nullptr, 0, listener, static_cast<int>(argCount), each);
        va_end(each);
        listener->Release();
    }
    va_end(args);
}

// With the key "intro*_level0.clip", the movie "intro" has length 5, finds '*' at index 5 and
// yields the target "_level0.clip". The key "intro2*_level0.clip" is passed over because index 5
// holds '2'. One movie loading into several targets notifies once for each key.
void FytMovieClipLoader::NotifyListeners(const QxStringC& sMovie, long notification)
{
    const unsigned long length = sMovie.Size();
    const uint16_t held = mLoadingSet.mnElements;
    uint16_t seen = 0;
    for (uint16_t i = 0; i < mLoadingSet.mnMaxElements && seen < held; ++i) {
        FytString* entry = mLoadingSet.at(i);
        if (!entry) continue;
        ++seen;
        const QxStringC key = entry->str;
        // The size test comes first, so the index and the memcmp stay inside the key.
        if (key.Size() <= length || key[static_cast<long>(length)] != '*' ||
            std::memcmp(key.c_str(), sMovie.c_str(), length) != 0)
            continue;
        FytValue* target = FytString::Create(key.c_str() + length + 1);
        FytSafeAddRef(target);
        switch (notification) {
        // Completion leaves the key in place because the init notice still needs it; init and
        // error end the load and remove it.
        case 1: SendToListeners(maListenerFunctions[1], 1, target); break;
        case 2:
            SendToListeners(maListenerFunctions[2], 1, target);
            mLoadingSet.remove(entry);
            break;
        case 3: {
            // onLoadError alone gets a second argument, the movie's name; both values are held by
            // a reference while handlers run.
            FytValue* movie = FytStringFromText(sMovie);
            FytSafeAddRef(movie);
            SendToListeners(maListenerFunctions[3], 2, target, movie);
            FytSafeRelease(movie);
            mLoadingSet.remove(entry);
            break;
        }
        default: break;
        }
        FytSafeRelease(target);
    }
}

FytValue* FytMovieClipLoader::sMethod_addListener(FytValue* self, int nArgs)
{
    FytMovieClipLoader* loader = LoaderSelf(self);
    if (!loader || nArgs < 1) return gpUndefinedValue;
    FytValue* listener = FytGetNativeArgument(0);
    // A listener already in the set is not added again, so it hears each event once.
    if (listener->isObject() && !loader->mListenersSet.has(listener)) loader->mListenersSet.add(listener);
    return gpUndefinedValue;
}

FytValue* FytMovieClipLoader::sMethod_removeListener(FytValue* self, int nArgs)
{
    FytMovieClipLoader* loader = LoaderSelf(self);
    if (!loader || nArgs < 1) return gpUndefinedValue;
    FytValue* listener = FytGetNativeArgument(0);
    if (listener->getIsDefined()) loader->mListenersSet.remove(listener);
    return gpUndefinedValue;
}

FytValue* FytMovieClipLoader::sMethod_loadClip(FytValue* self, int nArgs)
{
    FytMovieClipLoader* loader = LoaderSelf(self);
    if (!loader || nArgs < 2) return FytBoolean::Create(false);
    FytValue* target = GetTargetParameter(1);
    if (!target) return FytBoolean::Create(false);
    QxStringC url = LoaderText(FytGetNativeArgument(0));
    // A name of four characters or fewer is kept whole, so ".swf" by itself does not become empty.
    // "intro.swf" becomes "intro", the form NotifyListeners must be given to match.
    if (url.Size() > 4) url.EndWithRemoveIgnoreCase(".swf");
    const QxStringC path = LoaderText(target);
    QxStringC key(url);
    key += "*";
    key += path;
    FytValue* entry = FytStringFromText(key);
    if (entry->isString()) loader->mLoadingSet.add(entry->c_string());
    // Sent before the linker is called, so listeners hear the start ahead of any later notice.
    // They get the target value here, but its path as text in the later events.
    loader->SendToListeners(maListenerFunctions[0], 1, target);
    if (FytLinker* linker = SimulationLinker()) linker->Load(url, path, loader);
    return FytBoolean::Create(true);
}

FytValue* FytMovieClipLoader::sMethod_getProgress(FytValue* self, int nArgs)
{
    if (!LoaderSelf(self) || nArgs < 1 || !GetTargetParameter(0)) return gpUndefinedValue;
    auto* progress = new FytObject(FytVFT_Object, 8);
    if (!progress) return gpUndefinedValue;
    const QxStringC loaded("bytesLoaded"), total("bytesTotal");
    progress->Set(&loaded, FytInteger::Create(0));
    progress->Set(&total, FytInteger::Create(0));
    return progress;
}

FytValue* FytMovieClipLoader::sMethod_unloadClip(FytValue* self, int nArgs)
{
    if (!LoaderSelf(self) || nArgs < 1) return gpUndefinedValue;
    FytValue* target = GetTargetParameter(0);
    FytLinker* linker = SimulationLinker();
    // Unloading goes through the same Load call as loadClip, but with no loader to notify and no
    // key in mLoadingSet.
    if (target && linker) linker->Load(QxStringC(""), LoaderText(target), nullptr);
    return gpUndefinedValue;
}
