/*
 * Fills, packs and expands raw DXT1 images by handing whole buffers to the qxdxt codec, with a
 * callback that services the main loop during compression only.
 */
#include "render/PaintTextureDXT.h"

#include <cstring>

#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "platform/MainServices.h"
#include "render/qxdxt/qxdxt.h"

namespace {
constexpr int32_t kPaintQuality = 20;

void KeepMainLoopAlive()
{
    gMainServices.UpdateCoreLoopFromBlockingTask();
}
}  // namespace

void SetToWhiteDXT(void* dst, int size)
{
    bAssertMsg((size & 7) == 0, "(size & 7) == 0");
    // Both end colours white, every index 0.
    static const unsigned char kWhite[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    unsigned char* p = static_cast<unsigned char*>(dst);
    for (int i = 0; i + 8 <= size; i += 8) std::memcpy(p + i, kWhite, 8);
    // The flush writes cached blocks to main memory, where the graphics processor reads them.
    DCFlushRange(dst, static_cast<u32>(size));
}

void CompressDXT(void* dst, const void* src, int width, int height)
{
    // The fourth argument counts 4 x 4 blocks: 512 x 512 texels give 16384.
    qxdxt(dst, src, width * 4, static_cast<uint32_t>(width * height / 16), QXDXT_DXT1 | QXDXT_WII, kPaintQuality,
          KeepMainLoopAlive);
}

void UncompressDXT(void* dst, const void* src, int width, int height)
{
    // Without the swap bit the decoder only reads its input.
    undxt(dst, const_cast<void*>(src), width * 4, static_cast<uint32_t>(width * height / 16), QXDXT_DXT1 | QXDXT_WII,
          nullptr);
}
