// The snapshot controller ("Sna0"): when the selector text changes, fades a
// group of patch parameters (the outputs) toward other parameters (the
// inputs) over the snapshot's fade time, each with its own fade shape.
#pragma once

#include "audio/controller/ControllerTypes.h"

namespace qv { namespace audio { namespace controller {

// Lays out a snapshot definition and the running controller that reads it. A definition is one
// block: the header, then numSnapshots snapshots, then the parameter maps of all of them. Names
// are stored in the data, and the handles beside them are filled in by Resolve before an update
// uses them. The controller keeps pointers into that block, so the block must outlive it, while
// its fade states lie behind the controller in its own memory.
constexpr Guid SNAPSHOTGUID = MakeControllerGuid("Sna0");

struct SnapshotHeaderBinary {
    uint8_t version;
    uint8_t pad[3];
    uint16_t numSnapshots;
    // Sets how many fade states an instance reserves; Check rejects a snapshot with more
    // parameters.
    uint16_t maxParametersInASnapshot;
    char selectorName[kNameLength];
    ParameterHandle selectorParameterHandle;
};
// The sizes are fixed because the tables are found by stepping over whole structs. Here 4 + 2 + 2
// + 32 + 4 gives 44.
static_assert(sizeof(SnapshotHeaderBinary) == 44);

struct SnapshotBinary {
    char name[kNameLength];
    uint16_t numParameters;
    // Index of the snapshot's first entry in the shared map table. With index 4 and 3 parameters
    // it owns entries 4 to 6.
    uint16_t parameterMapIndex;
    char fadeTimeName[kNameLength];  // empty: no fade
    ParameterHandle fadeTimeParameterHandle;
};
static_assert(sizeof(SnapshotBinary) == 72);

// Sine and inverse sine name the shape for a value growing in magnitude; for a shrinking one they
// trade places.
enum FadeType : uint8_t {
    FADETYPE_LINEAR = 0,
    FADETYPE_SINE = 1,
    FADETYPE_INVERSESINE = 2,
    FADETYPE_SWITCHATSTART = 3,
    FADETYPE_SWITCHATEND = 4,
};

struct SnapshotParameterMapBinary {
    char inputName[kNameLength];
    char outputName[kNameLength];
    ParameterHandle inputParameterHandle;
    ParameterHandle outputParameterHandle;
    // One type serves both names when they are resolved, and also selects the union member used in
    // the fade.
    uint8_t type;
    uint8_t fadeInType;
    uint8_t fadeOutType;  // not used
    uint8_t pad;
};
static_assert(sizeof(SnapshotParameterMapBinary) == 76);

// Holds no tag: the map entry's type tells which member is valid.
union SnapshotValue {
    int32_t asInt;
    float asFloat;
    double asDouble;
};

struct ParameterFadeState;
typedef void (*Fader)(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);

// Filled when a snapshot is selected and only read by the faders, so each step is computed from
// the original start and no rounding error builds up.
struct ParameterFadeState {
    SnapshotValue startValue;
    SnapshotValue endValue;
    Fader pFader;
};

struct Snapshot : Controller {
    static const ControllerDescriptor* GetDescriptor();

    static unsigned GetSize(const void* definition, unsigned& alignment);
    static void Resolve(System* system, PatchHeaderBinary* header, void* definition);
    static Error CreateInstance(Patch* patch, void* definition, Controller* controller);
    static void Update(Patch* patch, Controller* controller);
    static bool Check(const void* definition, uint32_t size, const PatchHeaderBinary* header);

    void SelectNewSnapshot(Patch* patch, char (&name)[kNameLength]);
    void Fade(Patch* patch);

    SnapshotHeaderBinary* mpSnapshotHeaderBinary;
    SnapshotBinary* mpSnapshotBinary;
    SnapshotParameterMapBinary* mpSnapshotParameterMapBinary;
    // The last selector text seen, which need not be the name of an existing snapshot.
    char mCurrentSnapshotName[kNameLength];
    SnapshotParameterMapBinary* mpCurrentSnapshotParameterMapBinary;
    // One past the last entry. Both pointers are null until a snapshot is found.
    SnapshotParameterMapBinary* mpCurrentSnapshotParameterMapBinaryEnd;
    bool mFadeInProgress;
    float mTargetFadeTime;
    float mCurrentFadeTime;
    // Points just behind this object, so the controller cannot be copied or moved as a plain
    // struct.
    ParameterFadeState* mpParameterFadeState;
};

// The fade shapes, t from 0 to 1; each writes the output parameter.
void StubInterpolate(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);
void LinearInterpolateFloat(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);
void LinearInterpolateDouble(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);
void LinearInterpolateInt(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);
void SineInterpolateFloat(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);
void SineInterpolateDouble(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);
void SineInterpolateInt(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);
void InverseSineInterpolateFloat(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);
void InverseSineInterpolateDouble(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);
void InverseSineInterpolateInt(Patch* patch, const ParameterFadeState& state, ParameterHandle output, float t);

}}}  // namespace qv::audio::controller
