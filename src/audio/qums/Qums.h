// The sound-module runtime: loads module banks, binds their modules to the
// control-interface registry, creates a module instance whenever a module's
// class is instantiated, and interprets every instance on an audio-core
// timer at no less than 41.6 updates a second.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core { class PlugIn; } } }

namespace Snd9 {

class IQumsSamplePlayerFactory;
namespace QumsDef { struct Snd10SampleBankHeader; }

enum : int32_t {
    QUMS_ERR_ALLOC = -6,
    QUMS_ERR_BADHANDLE = -10,
    QUMS_ERR_BADBANK = -11,  // the image failed its checks (reported by name)
};

// Memory for a bank: (image, bytes to keep, total bytes) -> memory or null.
typedef void* (*QumsBankAllocFn)(void* image, int32_t keepSize, int32_t totalSize);

namespace Qums {
int32_t BeginRemoveModuleBank(int32_t handle);
bool IsModuleBankRemoved(int32_t handle);
void SetSamplePlayerFactory(IQumsSamplePlayerFactory* factory);
void SetFxBusSubMix(qv::audio::core::PlugIn* plugIn);
void SetDrySubMix(qv::audio::core::PlugIn* plugIn);
}  // namespace Qums

void GetSampleInfoFromBank(const QumsDef::Snd10SampleBankHeader* sampleBank, int32_t index, const void** sample);
typedef int32_t (*QumsComponentFn)(void* state);
void InterpretModule(const uint8_t* code, uint8_t* states, const QumsComponentFn* functionTable);
void CalculateQumsTimerFrequency(float timerPeriod);

extern IQumsSamplePlayerFactory* gQumsSamplePlayerFactory;
extern IQumsSamplePlayerFactory* gQumsStandardSamplePlayerFactory;
extern qv::audio::core::PlugIn* gpQumsFxBusSubMix;
extern qv::audio::core::PlugIn* gpMasteringSubMix;
extern float gQumsMinimumUpdateRate;
extern int32_t gQumsTimerMultiplier;
extern int32_t gQumsTimerSkip;
extern float gQumsTimerPeriod;  // ms between module updates
extern float gQumsPreviousTimeToNextCall;

// The component table.
extern const QumsComponentFn sndqumsfuncs[40];

}  // namespace Snd9

// Adds a bank image of `size` bytes (its whole file, for the checks); the
// handle (> 0), QUMS_ERR_ALLOC when `alloc` refuses, or QUMS_ERR_BADBANK
// when the image is damaged (reported with `name`).
int32_t SNDQUMS_addmodulebank(void* image, const char* streamFilePath, int32_t streamFileOffset,
                              Snd9::QumsBankAllocFn alloc, uint32_t size, const char* name);
