// Fuzz target: a patch file checked and registered with the voice and
// snapshot kinds (no audio core, so voices stay unbuilt), then a patch
// created, constructed, updated with selector texts from the input and
// released.
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "audio/controller/ControllerSystem.h"
#include "audio/controller/QvAudioCoreVoice.h"
#include "audio/controller/Snapshot.h"

namespace {

FuzzMallocHeap sHeap;

}  // namespace

static void Run(const uint8_t* data, size_t size)
{
    using namespace qv::audio::controller;
    FuzzBuffer file(data, size, 8);
    System system;
    system.Initialize(&sHeap);
    system.RegisterController(QvAudioCoreVoice::GetDescriptor());
    system.RegisterController(Snapshot::GetDescriptor());
    if (!system.RegisterPatch(file.Data(), uint32_t(size), "fuzz.ptc")) return;
    auto* header = reinterpret_cast<PatchHeaderBinary*>(file.Data());
    Patch* patch = nullptr;
    if (system.CreatePatch(header->name, patch) != ERROR_OK) return;
    patch->Construct();
    // Every text parameter in turn takes a snapshot name from the definition's own bytes.
    const auto* params = reinterpret_cast<const InterfaceParameterBinary*>(header + 1);
    for (int frame = 0; frame < 6; ++frame) {
        system.SetElapsedTime(0.25f * float(frame));
        for (uint32_t i = 0; i < header->numParameters; ++i) {
            if (params[i].type != TYPE_STRING32) continue;
            char text[kNameLength] = {};
            const size_t from = (size_t(frame) * 37 + i * 11) % (size ? size : 1);
            std::memcpy(text, data + from, size - from < kNameLength - 1 ? size - from : kNameLength - 1);
            ParameterHandle h = {params[i].storageOffset, params[i].typeSize, 0};
            patch->SetParameter(h, text);
        }
        patch->Update();
    }
    patch->Release();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
