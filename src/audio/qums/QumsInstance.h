// The runtime's state and the life of a module instance, shared by the
// bank code, the timer and the destroy component.
#pragma once

#include <cstdint>

#include "audio/core/Timer.h"
#include "audio/qums/QumsDef.h"

namespace Snd9 {

struct SNDQUMS {
    qv::audio::core::ListDStack timerclientInterpret;  // running instances, newest first
    qv::audio::core::ListDStack timerclientEmbed;      // compiled modules: never filled
    QumsDef::ModuleBank* modulebank = nullptr;         // loaded banks
    qv::audio::core::TimerHandle timerHandle;
    float timerPeriod = 0.0f;  // the core timer period the rate was computed for
    // The destroy state of the instance whose destroy component fired
    // during its update: it is destroyed once the update returns.
    QumsDef::DESTROYSTATE* pDestroyPending = nullptr;
    // The stream path and offset of the bank being added.
    const char* pendingStreamPath = nullptr;
    int32_t pendingStreamOffset = 0;
};
extern SNDQUMS sndqums;

// The class-constructor client of every module.
void SNDQUMSI_CreateModuleInstanceInterpret(Trel::Class* instance, void* memberData, void* module);
// Unsubscribes, stops the players, releases control classes and frees.
void QumsDestroyInstance(QumsDef::Module* module, QumsDef::MODULEINSTANCE* instance);

// Host teardown (tests): forgets banks, factories and the timer rate.
void QumsHostReset();

}  // namespace Snd9
