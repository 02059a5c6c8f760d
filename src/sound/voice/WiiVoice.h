// The record every voice the game owns carries, so that the voice statistics
// and the cop-speech tracking see it from creation to destruction.
#pragma once

namespace qv { namespace audio { namespace core {
class Voice;
}}}  // namespace qv::audio::core

namespace zyl { namespace Audio {

enum eExpelReason { eExpelReason_NotSet = 0, eExpelReason_Normal = 1, eExpelReason_Abnormal = 2 };
enum eSubSystem {
    eSubSystem_RCMP = 0,
    eSubSystem_Path = 1,
    eSubSystem_QUMS = 2,
    eSubSystem_Splicer = 3,
    eSubSystem_Vidoriv = 4,
    eSubSystem_Game = 5,
    eSubSystem_Max = 6,
};
enum eVoiceType { eVoiceType_Hw = 0, eVoiceType_Sw = 1, eVoiceType_Max = 2 };

class VoiceLoopback;

class WiiVoice {
public:
    WiiVoice(eSubSystem subsystem, eVoiceType type, bool hasStream, int customPlayerId);
    virtual ~WiiVoice();
    WiiVoice(const WiiVoice&) = delete;
    WiiVoice& operator=(const WiiVoice&) = delete;

    // Records why the audio core let the voice go: abnormal when it was
    // expelled for anything but the end of its playback.
    void UpdateExpellReason(const qv::audio::core::Voice* voice);
    bool IsDropped() const;

    eExpelReason mExpelReason = eExpelReason_NotSet;
    bool mbHasStream;
    eSubSystem mSubsystem;
    eVoiceType mVoiceType;
    int mCustomPlayerId;

private:
    VoiceLoopback* mpLoopback;  // the one this voice reported to
};

}}  // namespace zyl::Audio
