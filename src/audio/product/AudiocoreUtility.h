// One call each for the plug-in events game code drives directly: the
// sample player's play, start-time change and request queries, connecting a
// send to a submix, and the hardware player's play and stop.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {
class PlugIn;
class System;
struct PlugInDescRunTime;
}}}  // namespace qv::audio::core

namespace zyl { namespace Audio {

class AudiocoreUtility {
public:
    struct SndPlayer1PlayParams {
        SndPlayer1PlayParams()
            : pRamData(nullptr), startTime(0.0), expelMode(1.0f), streamFilePath(nullptr), streamFileOffset(0.0),
              streamGuid(0)
        {
        }
        const void* pRamData;
        double startTime;
        float expelMode;
        const char* streamFilePath;
        double streamFileOffset;
        uint32_t streamGuid;
    };

    // Looks the four descriptors up under the system lock.
    void Initialize(qv::audio::core::System* system);
    // Each `lock` takes the system lock around the plug-in call.
    float SndPlayer1Play(qv::audio::core::PlugIn* player, const SndPlayer1PlayParams& params, bool lock);
    void SndPlayer1ModifyStartTime(qv::audio::core::PlugIn* player, float requestHandle, double startTime, bool lock);
    bool SndPlayer1IsRequestDone(qv::audio::core::PlugIn* player, float requestHandle, bool lock);
    bool SndPlayer1IsRequestBuffered(qv::audio::core::PlugIn* player, float requestHandle, bool lock);
    void SendConnectByPointer(qv::audio::core::PlugIn* send, qv::audio::core::PlugIn* subMix, bool lock);
    float HwPlayerPlay(qv::audio::core::PlugIn* player, const void* sample, bool lock);
    void HwPlayerStop(qv::audio::core::PlugIn* player, bool lock);

    qv::audio::core::System* mpSystem = nullptr;
    qv::audio::core::PlugInDescRunTime* mSndPlayerHandle = nullptr;
    qv::audio::core::PlugInDescRunTime* mSendHandle = nullptr;
    qv::audio::core::PlugInDescRunTime* mSubmixHandle = nullptr;
    qv::audio::core::PlugInDescRunTime* mHwPlayerHandle = nullptr;

private:
    void Event(qv::audio::core::PlugIn* plugIn, int32_t event, void* params, bool lock);
    // A request query: true when the answer comes back as exactly 1.0.
    bool SndPlayer1Query(qv::audio::core::PlugIn* player, int32_t event, float requestHandle, int32_t handleAt,
                         int32_t answerAt, bool lock);
};

}}  // namespace zyl::Audio
