// The voice controller's definition inside a patch file, used in place: a
// header, the plug-in chain, the sub-mix connectors and the parameter map.
#pragma once

#include "audio/controller/ControllerTypes.h"

namespace qv { namespace audio { namespace controller {

// Overlaid on the file's bytes, so order and sizes of the fields are the format; the asserts below
// catch a change.
struct QvAudioCoreVoiceHeaderBinary {
    uint8_t version;
    uint8_t processingStage;
    uint8_t numPlugIns;
    uint8_t numSubMixConnectors;
    uint16_t numInputParameters;
    uint16_t numOutputParameters;
    uint16_t numConstructorParameters;
    uint8_t priorityUpdate;  // 0 never, 1 at construction, 2 also at every update
    uint8_t numChannelParameters;
    // The three handles are written by Resolve from the names below; what the file holds here is
    // not used.
    ParameterHandle muteParameterHandle;
    ParameterHandle muteInputParameterHandle;
    ParameterHandle muteOutputParameterHandle;
    char muteName[kNameLength];
    char muteInputName[kNameLength];
    char muteOutputName[kNameLength];
    char name[kNameLength];
};
// 12 bytes of counts and three 4-byte handles put muteName at 24; three 32-byte names later comes
// name at 120, and the end at 152.
static_assert(sizeof(QvAudioCoreVoiceHeaderBinary) == 152 && offsetof(QvAudioCoreVoiceHeaderBinary, muteName) == 24 &&
              offsetof(QvAudioCoreVoiceHeaderBinary, name) == 120);

struct QvAudioCoreVoicePlugInBinary {
    // The kind's four characters in the file; the plug-in handle once resolved.
    union {
        char charGuid[4];
        void* reservedForPlugInHandle;
        // Keeps the union at 8 bytes even where a pointer takes 4, so the entry stays 16 bytes on
        // either platform.
        uint8_t guid[8];
    };
    uint8_t numOutputChannels;  // 0-253; 254 the next channel parameter; 255 as before
    uint8_t numConstructorParameters;
    uint8_t pad[6];
};
static_assert(sizeof(QvAudioCoreVoicePlugInBinary) == 16 && offsetof(QvAudioCoreVoicePlugInBinary, numOutputChannels) == 8);

constexpr uint8_t kChannelsFromParameter = 254;
constexpr uint8_t kChannelsAsBefore = 255;

struct QvAudioCoreVoiceSubMixConnectorBinary {
    char name[kNameLength];
    uint8_t locality;  // 0 local, 1 global, 2 external
    uint8_t plugInIndex;
    uint8_t sourceChannel;
    uint8_t targetChannel;
    uint8_t numChannels;
    uint8_t pad[3];
};
static_assert(sizeof(QvAudioCoreVoiceSubMixConnectorBinary) == 40);

// One link between a patch parameter, found by name, and an attribute of a plug-in. What an entry
// is for follows from its position in the map, not from a field.
struct QvAudioCoreVoiceParameterMapBinary {
    char name[kNameLength];
    ParameterHandle parameterHandle;
    uint8_t type;
    uint8_t plugInIndex;
    uint8_t attribute;
    uint8_t pad;
};
static_assert(sizeof(QvAudioCoreVoiceParameterMapBinary) == 40);

// The parts of a definition, in file order.
struct QvAudioCoreVoiceLayout {
    // The counts in the header are read right here, so the header must be complete and readable
    // beforehand. With 2 plug-ins and 1 connector the parts start at 152, 184 and 224.
    explicit QvAudioCoreVoiceLayout(void* definition)
        : header(static_cast<QvAudioCoreVoiceHeaderBinary*>(definition)),
          plugIns(reinterpret_cast<QvAudioCoreVoicePlugInBinary*>(header + 1)),
          connectors(reinterpret_cast<QvAudioCoreVoiceSubMixConnectorBinary*>(plugIns + header->numPlugIns)),
          map(reinterpret_cast<QvAudioCoreVoiceParameterMapBinary*>(connectors + header->numSubMixConnectors))
    {
    }
    uint32_t PriorityEntries() const { return header->priorityUpdate >= 1 ? 1 : 0; }
    // Each group starts where the one before ends. With priorityUpdate 2, 1 channel, 3 inputs and
    // 2 outputs, channels start at entry 1, inputs at 2, outputs at 5 and constructors at 7.
    QvAudioCoreVoiceParameterMapBinary* Channels() const { return map + PriorityEntries(); }
    QvAudioCoreVoiceParameterMapBinary* Inputs() const { return Channels() + header->numChannelParameters; }
    QvAudioCoreVoiceParameterMapBinary* Outputs() const { return Inputs() + header->numInputParameters; }
    QvAudioCoreVoiceParameterMapBinary* Constructors() const { return Outputs() + header->numOutputParameters; }
    uint32_t MapEntries() const
    {
        return PriorityEntries() + header->numChannelParameters + header->numInputParameters +
               header->numOutputParameters + header->numConstructorParameters;
    }

    // Members are initialized in this declared order and each is computed from the one before, so
    // they must not be rearranged.
    QvAudioCoreVoiceHeaderBinary* header;
    QvAudioCoreVoicePlugInBinary* plugIns;
    QvAudioCoreVoiceSubMixConnectorBinary* connectors;
    QvAudioCoreVoiceParameterMapBinary* map;
};

}}}  // namespace qv::audio::controller
