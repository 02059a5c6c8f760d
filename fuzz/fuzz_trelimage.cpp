// Fuzz target: a sound-system description image checked and subscribed,
// then every entry it names resolved and used: functions called, class
// instances created, fed and released, global variables set.
#include <cstdlib>

#include "FuzzSupport.h"
#include "audio/trel/TrelDef.h"

namespace {

// Subscribes the input as a description image and, if that is accepted, walks its function, class
// and global variable tables. Each entry is turned into an InterfaceId from its string id, the
// image's crc and its own crc, and is used only when a handle resolves from that id. The sound
// system is reset before and after, so runs share no subscriptions.
FuzzMallocHeap sHeap;

void Listen(void*, void*) {}

}  // namespace

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer image(data, size, 4);
    // An exception would skip the reset at the end of a run, so the state is cleared here as well.
    Trel::System::HostReset();
    Trel::System::SetAllocator(&sHeap);
    Trel::System::Init();
    if (Trel::System::Subscribe(image.Data(), uint32_t(size), "fuzz") == Trel::RESULT_OK) {
        // The tables are followed through pointers held in the image itself, so they are read only
        // after Subscribe has returned RESULT_OK.
        const auto* desc = reinterpret_cast<const Trel::TrelDef::SystemDesc*>(image.Data());
        int32_t value = 1;
        for (uint32_t i = 0; i < desc->numFunctions; ++i) {
            const Trel::InterfaceId id = {desc->pFunctionDesc[i].pStringId, desc->crc, desc->pFunctionDesc[i].u.crc};
            Trel::FunctionHandle h;
            Trel::FunctionClient client = {{}, Listen, nullptr};
            if (h.Set(&id) != Trel::RESULT_OK) continue;
            Trel::Function::SubscribeFast(&h, &client);
            Trel::Function::CallFast(&h, &value);
            // The client is local to this pass of the loop, so it must be unsubscribed before the
            // pass ends.
            Trel::Function::UnsubscribeFast(&h, &client);
        }
        for (uint32_t i = 0; i < desc->numClasses; ++i) {
            const Trel::InterfaceId id = {desc->pClassDesc[i].pStringId, desc->crc, desc->pClassDesc[i].u.crc};
            Trel::ClassHandle h;
            Trel::Class* instance = nullptr;
            if (h.Set(&id) != Trel::RESULT_OK || Trel::Class::CreateInstance(&h, &value, &instance) != Trel::RESULT_OK)
                continue;
            instance->SetMemberData(&value);
            instance->Release();
        }
        for (uint32_t i = 0; i < desc->numGlobalVariables; ++i) {
            const Trel::InterfaceId id = {desc->pGlobalVariableDesc[i].pStringId, desc->crc, desc->pGlobalVariableDesc[i].u.crc};
            Trel::GlobalVariableHandle h;
            Trel::FunctionClient client = {{}, Listen, nullptr};
            if (h.Set(&id) != Trel::RESULT_OK) continue;
            Trel::GlobalVariable::SubscribeFast(&h, &client);
            Trel::GlobalVariable::Set(&h, &value);
            Trel::GlobalVariable::UnsubscribeFast(&h, &client);
        }
    }
    // Must come before the return, which destroys the image that was subscribed.
    Trel::System::HostReset();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
