// Fuzz target: ".vp6" movie files, their whole chunks walked from memory into
// the VP6 codec (with a kit that accepts every frame), every picture taken
// and given back, at a goal that jumps ahead to exercise the key-frame skips.
#include <cstdlib>

#include "FuzzSupport.h"
#include "frontend/plenk/PlenkShape.h"
#include "frontend/rcmp/RcmpMemoryChunks.h"
#include "frontend/rcmp/RcmpSystem.h"
#include "frontend/rcmp/RcmpVp6Codec.h"

namespace {

// Decodes the input as a movie held in memory, with a stub kit in place of the real VP6 decoder.
// Body installs the memory hooks, the shape allocator and the codec factory, then points gChunks
// at the input and lets a DECODER pull frames from it until GetFrame returns null. The kit hands
// out this small array as its picture memory.
unsigned char gPlanes[16];

const RCMP::VP6_KIT kKit = {
    [] { return 0; },
    [] {},
    [](int, int) -> void* { return gPlanes; },
    [](void*, int, int) {},
    [](void*, const unsigned char* data, unsigned int size, int, int) { return size > 0 && data[0] == 0 ? 1 : 0; },
    [](void*, RCMP::YUV_BUFFER_CONFIG* c) {
        *c = RCMP::YUV_BUFFER_CONFIG{};
        // The other fields stay zero from the line above; only the Y plane gets an address.
        c->YBufferStart = gPlanes;
    },
    [](void*) {},
};

RCMP::MemoryChunks gChunks;

class Shapes : public Qx::Allocator::IAllocator {
public:
    // aligned_alloc wants a size that is a multiple of the alignment, so 33 bytes become 64.
    void* Alloc(size_t size, const Qx::TagValuePair&) override { return std::aligned_alloc(32, (size + 31) / 32 * 32); }
    void Free(void* p, size_t) override { std::free(p); }
    int AddRef() override { return 1; }
    int Release() override { return 1; }
};
Shapes gShapes;

void Body(const uint8_t* data, size_t size)
{
    RCMP::rcmp_sys.AllocMemFunc = [](const char*, unsigned int n, unsigned int, unsigned int, int) -> void* {
        return std::aligned_alloc(32, (n + 31) / 32 * 32);
    };
    RCMP::rcmp_sys.FreeMemFunc = [](void* p) { std::free(p); };
    PlenkShape::GraphObject::SetAllocator(&gShapes);
    // Has to be set before the decoder is built and used, so that its codec is made with kKit.
    RCMP::DECODER::sCodecFactoryHook = [] { return static_cast<RCMP::CODEC*>(RCMP::New<RCMP::VP6_CODEC_INTERNAL>(kKit)); };
    gChunks.Reset(data, static_cast<unsigned int>(size));
    RCMP::CODEC_IDATA idata = gChunks.Source(2);
    RCMP::DECODER* decoder = RCMP::New<RCMP::DECODER>(idata);
    unsigned long goal = 0;
    for (RCMP::FRAME* frame = decoder->GetFrame(0); frame != nullptr; frame = decoder->GetFrame(goal)) {
        decoder->ReleaseFrame(frame);
        // The goals run 0, 20, 21, 41, 42, 62: a jump of 20 from each multiple of 3, otherwise a
        // single step.
        goal += (goal % 3 == 0) ? 20 : 1;
    }
    RCMP::Delete(decoder);
    RCMP::DECODER::sCodecFactoryHook = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzRun(Body, data, size); }
