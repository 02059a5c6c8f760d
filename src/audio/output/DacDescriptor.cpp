// The output plug-in's descriptors: its three attributes and seven events.
#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/output/Dac.h"

namespace qv { namespace audio { namespace core {

namespace {
// Process is the one function supplied here; it is where a mixed block enters the Dac.
const PlugInModule kDacModule = {nullptr, nullptr, Dac::Process};
const ChannelMapPair kDacChannelMaps[] = {{4, 0}, {-1, -1}};

// The attributes, then the parameters of events 0 (3), 1, 2 and 4 (one each).
ParameterDescRunTime sDacParameters[] = {
    {PARAMETERDIRECTION_OUT, PARAMETERTYPE_ENUM, UNIT_UNCLASSIFIED, 3.0, 0.0, 5.0, nullptr},
    {PARAMETERDIRECTION_OUT, PARAMETERTYPE_FLOAT32, UNIT_HERTZ, 48000.0, 22050.0, 192000.0, nullptr},
    {PARAMETERDIRECTION_OUT, PARAMETERTYPE_FLOAT32, UNIT_SECONDS, 0.0, 0.0, 1.0, nullptr},
    {PARAMETERDIRECTION_IN, PARAMETERTYPE_ENUM, UNIT_UNCLASSIFIED, 3.0, 0.0, 5.0, nullptr},
    {PARAMETERDIRECTION_OUT, PARAMETERTYPE_FLOAT32, UNIT_UNCLASSIFIED, 0.0, 0.0, 1.0, nullptr},
    {PARAMETERDIRECTION_OUT, PARAMETERTYPE_POINTERTOSTRING, UNIT_UNCLASSIFIED, 0.0, 0.0, 0.0, nullptr},
    {PARAMETERDIRECTION_IN, PARAMETERTYPE_ENUM, UNIT_UNCLASSIFIED, 3.0, 0.0, 5.0, nullptr},
    {PARAMETERDIRECTION_IN, PARAMETERTYPE_FLOAT32, UNIT_HERTZ, 48000.0, 22050.0, 192000.0, nullptr},
    {PARAMETERDIRECTION_IN, PARAMETERTYPE_ENUM, UNIT_UNCLASSIFIED, 0.0, 0.0, 1.0, nullptr},
};
// The counts divide up sDacParameters after its three attributes: event 0 takes entries 3 to 5,
// event 1 entry 6, event 2 entry 7 and event 4 entry 8. Adding a parameter to an event means
// changing its count and inserting the entry at the matching place.
EventDescRunTime sDacEvents[Dac::NUM_EVENTS] = {{3, nullptr}, {1, nullptr}, {1, nullptr}, {0, nullptr},
                                               {1, nullptr}, {0, nullptr}, {0, nullptr}};

// Not const, because GetPlugInDescToolSide stores a pointer in it. The attribute and event counts
// come from the enums in Dac, so the tables above must grow together with those enums.
PlugInDescRunTime sDacDesc = {"Dac",
                              Dac::GetSize,
                              Dac::CreateInstance,
                              &kDacModule,
                              kDacChannelMaps,
                              sDacParameters,
                              sDacEvents,
                              nullptr,
                              {},
                              MakeGuid("Dac0"),
                              4,
                              0,
                              Dac::NUM_ATTRIBUTES,
                              Dac::NUM_EVENTS,
                              0,
                              0,
                              0};

// The numbers must equal Dac::Mode. The list names every mode a caller can ask about, not the ones
// that can be used; EVENT_ENUMERATEMODE answers that.
const EnumMemberDesc kModeMembers[] = {
    {"MODE_MONO", "Mono", "One channel.", 0},
    {"MODE_STEREO", "Stereo", "Two channels.", 1},
    {"MODE_QUAD", "Quad", "Four channels.", 2},
    {"MODE_5POINT1", "5.1", "Six channels.", 3},
    {"MODE_7POINT1", "7.1", "Eight channels.", 4},
    {"MODE_PROLOGIC2", "ProLogic2", "Four channels matrix-encoded to two.", 5},
};
// The 6 is written by hand and has to follow the length of kModeMembers.
const EnumDesc kModeEnum = {"Mode", "Output channel layout.", 6, kModeMembers};
// The numbers must equal Dac::StartMode, because Start2Handler turns the parameter's value
// straight into that enum.
const EnumMemberDesc kStartModeMembers[] = {
    {"STARTMODE_REALTIME", "Realtime", "Mix as the hardware plays.", 0},
    {"STARTMODE_OFFLINE", "Offline", "Mix a block each time the caller asks.", 1},
};
const EnumDesc kStartModeEnum = {"StartMode", "How mixing is driven.", 2, kStartModeMembers};

// Nine entries in the same order as sDacParameters. The registration call passes no length, so an
// entry missing or out of place here would put texts on the wrong parameters.
const ParameterDescToolSide kDacParametersToolSide[] = {
    {"ATTRIBUTE_GETMODE", "Mode", "The output mode in use.", 0.0, 5.0, &kModeEnum},
    {"ATTRIBUTE_GETSAMPLERATE", "Sample rate", "The output rate in use.", 22050.0, 48000.0, nullptr},
    {"ATTRIBUTE_GETLATENCY", "Latency", "Output latency.", 0.0, 1.0, nullptr},
    {"ENUMERATEMODEPARAM_MODE", "Mode", "The mode asked about.", 0.0, 5.0, &kModeEnum},
    {"ENUMERATEMODEPARAM_ISSUPPORTED", "Supported", "1 when the mode can be used.", 0.0, 1.0, nullptr},
    {"ENUMERATEMODEPARAM_MODENAME", "Mode name", "The mode's name.", 0.0, 0.0, nullptr},
    {"SETMODEPARAM_MODE", "Mode", "The mode wanted.", 0.0, 5.0, &kModeEnum},
    {"SETSAMPLERATEPARAM_SAMPLERATE", "Sample rate", "The rate wanted.", 22050.0, 48000.0, nullptr},
    {"START2PARAM_STARTMODE", "Start mode", "How mixing is driven.", 0.0, 1.0, &kStartModeEnum},
};
// The position is the event number, so the blank entry for event 3 has to stay: without it, start,
// stop and the offline frame would each move down by one.
const EventDescToolSide kDacEventsToolSide[Dac::NUM_EVENTS] = {
    {"EVENT_ENUMERATEMODE", "EnumerateModeParam", "Enumerate mode", "Whether a mode is supported, and its name."},
    {"EVENT_SETMODE", "SetModeParam", "Set mode", "Ask for an output mode."},
    {"EVENT_SETSAMPLERATE", "SetSampleRateParam", "Set sample rate", "Ask for an output rate."},
    {"", "", "", "Does nothing."},
    {"EVENT_START2", "Start2Param", "Start2", "Start mixing."},
    {"EVENT_STOP", "", "Stop", "Stop mixing."},
    {"EVENT_OFFLINEMIXFRAME", "", "Offline mix frame", "Mix one block now, when started offline."},
};
const PlugInDescToolSide kDacToolSide = {"The audio output: mixes every voice and plays the result."};
}  // namespace

// Indexed by Dac::Mode; EventEvent checks that the mode lies between 0 and 5 before it looks here.
const char* const Dac::sModeNames[NUM_MODES] = {"Mono", "Stereo", "Quad", "5.1", "7.1", "Dolby Pro Logic II"};
// Zeros are empty slots that CreateInstance skips. Further rates must be in rising order, since
// SetSampleRateHandler takes the first one high enough and falls back to the last.
const float Dac::sPossibleSampleRates[7] = {32000.0f, 0, 0, 0, 0, 0, 0};

PlugInDescRunTime* Dac::GetPlugInDescRunTime() { return &sDacDesc; }

// The link into the descriptor is made even when no system or registry exists yet; just the
// registration of the parameter and event texts is left out then.
const PlugInDescToolSide* Dac::GetPlugInDescToolSide()
{
    sDacDesc.pPlugInDescToolSide = &kDacToolSide;
    if (System::spInstance)
        if (PlugInRegistry* r = System::spInstance->GetPlugInRegistry())
            r->RegisterParameterDescToolSide(&sDacDesc, kDacParametersToolSide, kDacEventsToolSide);
    return &kDacToolSide;
}

}}}  // namespace qv::audio::core
