// Checks a module bank image before the runtime trusts it: every offset,
// count and record of the header, the fix-up tables, the modules, their
// code and templates and the sample bank must lie inside the image.
#pragma once

#include <cstdint>

namespace Snd9 {

// Whether the `size` bytes at `image` hold a bank the runtime can use in
// place; otherwise `why` says what is wrong.
bool QumsCheckBank(const uint8_t* image, uint32_t size, const char** why);

}  // namespace Snd9
