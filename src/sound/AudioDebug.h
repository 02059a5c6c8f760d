// The sound system's developer print switches: five flags toggled from the
// debug keyboard, and switches read from the sound system's debug attributes.
#pragma once

namespace Attrib { namespace Gen { class audiosystem; } }

namespace zyl { namespace Audio {

class AudioDebug {
public:
    // Registers the five toggles in the keyboard's audio mode.
    static void Initialize();

    // Each inverts its flag in the sound system's switches and answers the new value.
    static bool EnablePrintSplicerSfxInfo();
    static bool EnablePrintCarAttachment();
    static bool EnablePrintEngineInfo();
    static bool EnablePrintReverbInfo();
    static bool EnablePrintVoiceStatsInfo();

    // True when the attribute or the flag says so.
    static bool PrintEngineInfo();
    static bool PrintReverbInfo();
    static bool PrintVoiceStatsInfo();
    static bool PrintCarAttachment();
    // Attribute only.
    static bool PrintTrannyInfo();
    static bool PrintFeSoundMappingInfo();
    static bool PrintInteractiveMusicState();
    static bool PrintRoadNoiseInfo();
    static bool PrintWorldObjectInfo();

    // The "debug" collection, opened on first use and kept while the sound
    // system lives; without a sound system every attribute reads false.
    const Attrib::Gen::audiosystem& GetDebugAttrib();

    AudioDebug() = default;
    AudioDebug(const AudioDebug&) = delete;
    AudioDebug& operator=(const AudioDebug&) = delete;
    ~AudioDebug();

    Attrib::Gen::audiosystem* mpDebugAttrib = nullptr;
    bool mbPrintSplicerSfxInfo = false;
    bool mbPrintEngineInfo = false;
    bool mbPrintCarAttachment = false;
    bool mbPrintReverbInfo = false;
    bool mbPrintVoiceStatsInfo = false;
};

}}  // namespace zyl::Audio
