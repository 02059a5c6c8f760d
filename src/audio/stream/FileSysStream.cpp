// The stream proxy. Taps are records inside the platform stream: destroying
// one frees its object and leaves the stream to its main stream.
#include "audio/stream/FileSysStream.h"

#include <new>

#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"

namespace qv { namespace core { namespace filesys {

namespace {
// The platform's fourth creation argument: its chunk records.
constexpr int kPlatformChunks = 40;
}  // namespace

// Wraps one platform stream in a MainStream and hands out further Stream objects for its taps.
// CreateEx builds the platform stream, the object and the tap array in that order, undoing the
// earlier steps when a later one fails. Taps reach shared state through mpParent, while the main
// stream has no parent and overrides the calls that would need one. Destroying the main stream
// also destroys its remaining taps.
Stream* Stream::Create(int requests, void* buffer, int bufferBytes, int unused, PlenkFile::StreamParseFunc parse,
                       void* parseContext, int unused2)
{
    return CreateEx(requests, 1, 1, buffer, bufferBytes, unused, parse, parseContext, unused2);
}

MainStream* Stream::CreateEx(int requests, int filters, int taps, void* buffer, int bufferBytes, int,
                             PlenkFile::StreamParseFunc parse, void* parseContext, int)
{
    if (taps < 1) return nullptr;
    PlenkFile::Stream* plenk =
        PlenkFile::Stream::Create(requests, filters, taps, kPlatformChunks, buffer, bufferBytes, parse, parseContext);
    if (!plenk) return nullptr;
    void* mem = operator new(sizeof(MainStream), kMemCategory_Audio, "MainStream", 1);
    if (!mem) {
        plenk->Destroy();
        return nullptr;
    }
    MainStream* main = new (mem) MainStream(plenk, taps, filters);
    main->mpStreamTaps = new (kMemCategory_Audio, "MainStream", 1) Stream*[taps];
    // Destroy copes with a null tap array, so this path still releases both the platform stream
    // and the object.
    if (!main->mpStreamTaps) {
        main->Destroy();
        return nullptr;
    }
    for (int i = 0; i < taps; ++i) main->mpStreamTaps[i] = nullptr;
    main->mpStreamTaps[0] = main;
    return main;
}

void Stream::Destroy()
{
    // Tap numbers are 1-based, so tap 3 clears entry 2. The cleared entry keeps
    // MainStream::Destroy from destroying this tap a second time.
    if (mpParent && mpParent->mpStreamTaps) mpParent->mpStreamTaps[mTapNum - 1] = nullptr;
    delete this;
}

// Reached for taps only: mpParent is null in a MainStream, which overrides this and CreateTap.
void Stream::SetFilter(PlenkFile::StreamFilterFunc filter, void* context) { mpParent->SetFilter(filter, context); }

Stream* Stream::CreateTap() { return mpParent->CreateTap(); }

int Stream::QueueFile(const char* path, int64_t offset, PlenkFile::StreamParseFunc parse, void* parseContext)
{
    if (offset < 0 || offset > INT32_MAX) {
        OSReport("Stream::QueueFile: offset %lld of \"%s\" is beyond what the platform reads; not queued\n",
                 static_cast<long long>(offset), path ? path : "");
        return 0;
    }
    return mpPlenkStream->QueueFile(path, static_cast<int>(offset), parse, parseContext);
}

Stream* MainStream::CreateTap()
{
    if (mNumTaps >= mMaxNumTaps) return nullptr;
    const int tap = mNumTaps + 1;
    PlenkFile::Stream* handle = mpPlenkStream->TapHandle(tap);
    if (!handle) return nullptr;
    void* mem = operator new(sizeof(Stream), kMemCategory_Audio, "MainStream", 1);
    if (!mem) return nullptr;
    // The count moves only once the handle and memory are both there, so a failed call leaves the
    // tap number for the next try.
    mNumTaps = tap;
    Stream* s = new (mem) Stream(handle, this, tap);
    mpStreamTaps[tap - 1] = s;
    return s;
}

void MainStream::SetFilter(PlenkFile::StreamFilterFunc filter, void* context)
{
    if (mNumFilters >= mMaxNumFilters) return;
    ++mNumFilters;
    mpPlenkStream->SetFilter(mNumFilters, 1, filter, context);
}

void MainStream::Destroy()
{
    // Starts at 1 because entry 0 is this object and would recurse. The array must outlive the
    // loop, since each tap writes its entry; the destructor frees it.
    for (int i = 1; i < mNumTaps && mpStreamTaps; ++i)
        if (mpStreamTaps[i]) mpStreamTaps[i]->Destroy();
    mpPlenkStream->Destroy();
    delete this;
}

MainStream::~MainStream() { delete[] mpStreamTaps; }

}}}  // namespace qv::core::filesys
