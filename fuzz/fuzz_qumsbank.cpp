// Fuzz target: a module bank image through the checks the runtime makes
// before it uses a bank in place.
#include "FuzzSupport.h"
#include "audio/qums/QumsBankCheck.h"

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer image(data, size, 16);
    const char* why = nullptr;
    Snd9::QumsCheckBank(static_cast<const uint8_t*>(image.Data()), uint32_t(size), &why);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
