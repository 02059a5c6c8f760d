/*
 * Grows a zero-filled byte image and resolves text references last, when the records' total size
 * is fixed.
 */
#include "lib/FytImageBuilder.h"

uint32_t FytImageBuilder::Alloc(std::size_t size, std::size_t align)
{
    const std::size_t at = (mBytes.size() + align - 1) / align * align;
    mBytes.resize(at + size, 0);
    return static_cast<uint32_t>(at);
}

std::vector<uint8_t> FytImageBuilder::Finish()
{
    std::map<std::string, uint32_t> placed;
    for (const auto& [at, text] : mStringFields) {
        auto it = placed.find(text);
        // Only the first use of a text allocates bytes, unaligned; later fields reuse its offset.
        if (it == placed.end()) {
            const uint32_t where = Alloc(text.size() + 1, 1);
            std::memcpy(&mBytes[where], text.c_str(), text.size() + 1);
            it = placed.emplace(text, where).first;
        }
        PutU32(at, it->second);
    }
    // Cleared so that another Finish does not place the texts again.
    mStringFields.clear();
    mBytes.resize((mBytes.size() + 3) & ~std::size_t(3), 0);
    return mBytes;
}
