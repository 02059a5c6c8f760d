// Writes Cramlet streams at a compression level (0 to 9).
#include "lib/CramletWriter.h"

#include "platform/compress/CompressionBase.h"
#include "platform/compress/Cramlet.h"

std::vector<unsigned char> CramletWrite(const void* data, size_t size, unsigned level)
{
    xcore::CompressionBase base;
    qv::core::codec::CramletDeflate deflate(level);
    std::vector<unsigned char> out(base.GetMaxCompressionSize(static_cast<unsigned>(size)));
    out.resize(base.PerformCompression(data, static_cast<unsigned>(size), deflate, out.data(),
                                       static_cast<unsigned>(out.size())));
    return out;
}
