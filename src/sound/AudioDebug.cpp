// The sound system's debug switches.
#include "sound/AudioDebug.h"

#include "attrib/gen/AttribGen.h"
#include "core/memory/MemoryOperators.h"
#include "platform/input/KeyboardManager.h"
#include "sound/ZubSound.h"

namespace zyl { namespace Audio {

namespace {

// Takes a pointer to member so that one body serves all five key handlers. A flag at false is
// stored and answered as true on the first press, and as false on the second.
bool Toggle(bool AudioDebug::*flag)
{
    // With no sound system nothing is stored, so a press made before it exists is not remembered.
    if (g_pZubSound == nullptr) return false;
    AudioDebug& debug = *g_pZubSound;
    debug.*flag = !(debug.*flag);
    return debug.*flag;
}

// The null test must stay first: it short-circuits the member access through the pointer.
bool Flag(bool AudioDebug::*flag) { return g_pZubSound != nullptr && static_cast<AudioDebug&>(*g_pZubSound).*flag; }

// A debug attribute of the sound system's collection.
bool Attribute(bool (*read)(const Attrib::Gen::audiosystem&))
{
    // The attribute collection is opened by this call if no earlier query did so. The reader is a
    // plain function pointer, so the lambdas passed in cannot capture anything.
    return g_pZubSound != nullptr && read(static_cast<AudioDebug&>(*g_pZubSound).GetDebugAttrib());
}

}  // namespace

// Still null when no attribute was ever queried, which delete accepts. The deleted copy operations
// keep this pointer with a single owner.
AudioDebug::~AudioDebug() { delete mpDebugAttrib; }

const Attrib::Gen::audiosystem& AudioDebug::GetDebugAttrib()
{
    if (mpDebugAttrib == nullptr)
        mpDebugAttrib =
            new (kMemCategory_Audio, "AudioDebugAttrib", 1) Attrib::Gen::audiosystem(Attrib::StringToKey("debug"), 0);
    return *mpDebugAttrib;
}

void AudioDebug::Initialize()
{
    using K = KeyboardManager;
    // The handlers are static and look up the sound system at each press, so registering them does
    // not need one to exist yet.
    K::AddFunction(K::eKey_S, "Print Splicer Info", EnablePrintSplicerSfxInfo, K::eKeyboardMode_Audio);
    K::AddFunction(K::eKey_A, "Print Car Attachment Info", EnablePrintCarAttachment, K::eKeyboardMode_Audio);
    K::AddFunction(K::eKey_E, "Print Engine Info", EnablePrintEngineInfo, K::eKeyboardMode_Audio);
    K::AddFunction(K::eKey_R, "Print Reverb Info", EnablePrintReverbInfo, K::eKeyboardMode_Audio);
    K::AddFunction(K::eKey_V, "Print voice statistics Info", EnablePrintVoiceStatsInfo, K::eKeyboardMode_Audio);
}

bool AudioDebug::EnablePrintSplicerSfxInfo() { return Toggle(&AudioDebug::mbPrintSplicerSfxInfo); }
bool AudioDebug::EnablePrintCarAttachment() { return Toggle(&AudioDebug::mbPrintCarAttachment); }
bool AudioDebug::EnablePrintEngineInfo() { return Toggle(&AudioDebug::mbPrintEngineInfo); }
bool AudioDebug::EnablePrintReverbInfo() { return Toggle(&AudioDebug::mbPrintReverbInfo); }
bool AudioDebug::EnablePrintVoiceStatsInfo() { return Toggle(&AudioDebug::mbPrintVoiceStatsInfo); }

using DebugAttrib = Attrib::Gen::audiosystem;

bool AudioDebug::PrintEngineInfo()
{
    // The attribute wins over the key: with the attribute true and the flag toggled to false, the
    // answer is still true. The flag matters only while the attribute reads false.
    return Attribute([](const DebugAttrib& a) -> bool { return a.PrintEngineInfo(); }) ||
           Flag(&AudioDebug::mbPrintEngineInfo);
}
bool AudioDebug::PrintReverbInfo()
{
    return Attribute([](const DebugAttrib& a) -> bool { return a.PrintReverbInfo(); }) ||
           Flag(&AudioDebug::mbPrintReverbInfo);
}
bool AudioDebug::PrintVoiceStatsInfo()
{
    return Attribute([](const DebugAttrib& a) -> bool { return a.PrintVoiceStatistics(); }) ||
           Flag(&AudioDebug::mbPrintVoiceStatsInfo);
}
bool AudioDebug::PrintCarAttachment()
{
    return Attribute([](const DebugAttrib& a) -> bool { return a.PrintCarAttachment(); }) ||
           Flag(&AudioDebug::mbPrintCarAttachment);
}
bool AudioDebug::PrintTrannyInfo()
{
    // No keyboard flag stands behind this switch or the ones below, so only the attribute data can
    // turn them on.
    return Attribute([](const DebugAttrib& a) -> bool { return a.PrintTrannyInfo(); });
}
bool AudioDebug::PrintFeSoundMappingInfo()
{
    return Attribute([](const DebugAttrib& a) -> bool { return a.PrintFeSoundMapping(); });
}
bool AudioDebug::PrintInteractiveMusicState()
{
    return Attribute([](const DebugAttrib& a) -> bool { return a.PrintInteractiveMusicState(); });
}
bool AudioDebug::PrintRoadNoiseInfo()
{
    return Attribute([](const DebugAttrib& a) -> bool { return a.PrintRoadNoiseInfo(); });
}
bool AudioDebug::PrintWorldObjectInfo()
{
    return Attribute([](const DebugAttrib& a) -> bool { return a.PrintWorldObjectInfo(); });
}

}}  // namespace zyl::Audio
