// The snapshot controller: resolving its definition, selecting a snapshot
// when the selector text changes, and advancing the fade each update.
#include "audio/controller/Snapshot.h"

#include <cmath>
#include <cstring>

#include "audio/controller/ControllerSystem.h"

namespace qv { namespace audio { namespace controller {

namespace {
// Moves a patch's output parameters to the values of a chosen snapshot's inputs, at once or over
// time. Check validates a definition, Resolve fills in its parameter handles, and CreateInstance
// points the controller at the tables that follow the header. From then on Update compares the
// selector text with the remembered name, lets SelectNewSnapshot record start values, end values
// and a fader per parameter, and runs Fade while a fade is in progress. Map entries and fade
// states are walked in step, so entry i of the current snapshot belongs to state i.
uint32_t AlignUp8(uint32_t v) { return (v + 7) / 8 * 8; }

// The definition stores no map total, so it is summed from the snapshots: counts of 3 and 5 give
// 8. It reads the whole snapshot table, which must therefore be known to fit.
uint32_t MapCount(const SnapshotHeaderBinary* h)
{
    const auto* s = reinterpret_cast<const SnapshotBinary*>(h + 1);
    uint32_t n = 0;
    for (uint32_t i = 0; i < h->numSnapshots; ++i) n += s[i].numParameters;
    return n;
}

// The input's value onto the output, as many bytes as both hold.
void CopyInputToOutput(Patch* patch, const SnapshotParameterMapBinary& e)
{
    // Taking the smaller storage size keeps the copy inside both parameters, and memmove allows
    // them to overlap.
    const ParameterHandle in = e.inputParameterHandle, out = e.outputParameterHandle;
    std::memmove(patch->ParameterAt(out), patch->ParameterAt(in),
                 in.storageSize < out.storageSize ? in.storageSize : out.storageSize);
}

SnapshotValue ReadValue(const Patch* patch, ParameterHandle h, uint8_t type)
{
    SnapshotValue v;
    // The 4-byte read below fills only part of the union, so the rest is zeroed first.
    v.asDouble = 0.0;
    if (type == TYPE_DOUBLE) v.asDouble = patch->Get<double>(h);
    else v.asInt = patch->Get<int32_t>(h);  // a float's bits as they are
    return v;
}

double Magnitude(const SnapshotValue& v, uint8_t type)
{
    return type == TYPE_FLOAT ? std::fabs(v.asFloat) : type == TYPE_DOUBLE ? std::fabs(v.asDouble) : std::fabs(double(v.asInt));
}

// The row is the type value itself, so TYPE_FLOAT, TYPE_DOUBLE and TYPE_INT must be 0, 1 and 2,
// and callers must pass no other type. The columns are linear, sine and inverse sine.
Fader PickFader(uint8_t type, int shape)
{
    static const Fader kFaders[3][3] = {
        {LinearInterpolateFloat, SineInterpolateFloat, InverseSineInterpolateFloat},
        {LinearInterpolateDouble, SineInterpolateDouble, InverseSineInterpolateDouble},
        {LinearInterpolateInt, SineInterpolateInt, InverseSineInterpolateInt},
    };
    return kFaders[type][shape];
}
}  // namespace

const ControllerDescriptor* Snapshot::GetDescriptor()
{
    static const ControllerDescriptor sDescriptor = {
        "Snapshot", nullptr, GetSize, Resolve, CreateInstance, nullptr, nullptr, Update, nullptr, SNAPSHOTGUID, Check};
    return &sDescriptor;
}

// One block holds the controller and, from the next multiple of 8, a fade state for each parameter
// of the largest snapshot. CreateInstance computes the same offset, so the two must change
// together.
unsigned Snapshot::GetSize(const void* definition, unsigned& alignment)
{
    alignment = 8;
    const auto* h = static_cast<const SnapshotHeaderBinary*>(definition);
    return AlignUp8(sizeof(Snapshot)) + h->maxParametersInASnapshot * sizeof(ParameterFadeState);
}

void Snapshot::Resolve(System* system, PatchHeaderBinary* header, void* definition)
{
    auto* h = static_cast<SnapshotHeaderBinary*>(definition);
    system->GetParameterHandle(header, h->selectorName, TYPE_STRING32, h->selectorParameterHandle);
    auto* s = reinterpret_cast<SnapshotBinary*>(h + 1);
    // An empty fade time name leaves its handle unresolved; SelectNewSnapshot makes the same test
    // before reading through it.
    for (uint32_t i = 0; i < h->numSnapshots; ++i)
        if (s[i].fadeTimeName[0]) system->GetParameterHandle(header, s[i].fadeTimeName, TYPE_FLOAT, s[i].fadeTimeParameterHandle);
    // The maps start right after the last snapshot, so their position depends on numSnapshots.
    auto* m = reinterpret_cast<SnapshotParameterMapBinary*>(s + h->numSnapshots);
    for (uint32_t i = 0; i < MapCount(h); ++i) {
        system->GetParameterHandle(header, m[i].inputName, Type(m[i].type), m[i].inputParameterHandle);
        system->GetParameterHandle(header, m[i].outputName, Type(m[i].type), m[i].outputParameterHandle);
    }
}

Error Snapshot::CreateInstance(Patch*, void* definition, Controller* controller)
{
    auto* c = static_cast<Snapshot*>(controller);
    c->mpSnapshotHeaderBinary = static_cast<SnapshotHeaderBinary*>(definition);
    c->mpSnapshotBinary = reinterpret_cast<SnapshotBinary*>(c->mpSnapshotHeaderBinary + 1);
    c->mpSnapshotParameterMapBinary =
        reinterpret_cast<SnapshotParameterMapBinary*>(c->mpSnapshotBinary + c->mpSnapshotHeaderBinary->numSnapshots);
    // An empty remembered name means nothing is selected yet: an empty selector then causes no
    // search, and the first real name jumps without a fade.
    std::memset(c->mCurrentSnapshotName, 0, kNameLength);
    c->mpCurrentSnapshotParameterMapBinary = c->mpCurrentSnapshotParameterMapBinaryEnd = nullptr;
    c->mFadeInProgress = false;
    c->mTargetFadeTime = c->mCurrentFadeTime = 0.0f;
    c->mpParameterFadeState =
        reinterpret_cast<ParameterFadeState*>(reinterpret_cast<char*>(c) + AlignUp8(sizeof(Snapshot)));
    for (uint32_t i = 0; i < c->mpSnapshotHeaderBinary->maxParametersInASnapshot; ++i)
        c->mpParameterFadeState[i] = {{0}, {0}, StubInterpolate};
    return ERROR_OK;
}

void Snapshot::Update(Patch* patch, Controller* controller)
{
    auto* c = static_cast<Snapshot*>(controller);
    char selector[kNameLength] = {};
    patch->GetParameter(c->mpSnapshotHeaderBinary->selectorParameterHandle, selector);
    // Selection comes before the fade step, so a snapshot without a fade time reaches its values
    // within this same update.
    if (std::strncmp(selector, c->mCurrentSnapshotName, kNameLength) != 0) c->SelectNewSnapshot(patch, selector);
    if (c->mFadeInProgress) c->Fade(patch);
}

void Snapshot::SelectNewSnapshot(Patch* patch, char (&name)[kNameLength])
{
    // Must be read before the memcpy below overwrites the old name.
    const bool hadName = mCurrentSnapshotName[0] != 0;
    const SnapshotBinary* found = nullptr;
    for (uint32_t i = 0; i < mpSnapshotHeaderBinary->numSnapshots && !found; ++i)
        if (std::strncmp(mpSnapshotBinary[i].name, name, kNameLength) == 0) found = &mpSnapshotBinary[i];
    // The name is stored even when no snapshot has it, which stops the search from repeating at
    // each update. An unknown name also counts as a previous one, so the next snapshot may fade;
    // after an empty name it jumps.
    std::memcpy(mCurrentSnapshotName, name, kNameLength);
    if (!found) return;  // a running fade goes on
    mpCurrentSnapshotParameterMapBinary = mpSnapshotParameterMapBinary + found->parameterMapIndex;
    mpCurrentSnapshotParameterMapBinaryEnd = mpCurrentSnapshotParameterMapBinary + found->numParameters;
    // The first selection never fades.
    mTargetFadeTime = found->fadeTimeName[0] && hadName ? patch->Get<float>(found->fadeTimeParameterHandle) : 0.0f;
    mCurrentFadeTime = 0.0f;
    mFadeInProgress = true;
    ParameterFadeState* state = mpParameterFadeState;
    // Both pointers advance in the loop header, so the continue statements below cannot put states
    // and entries out of step.
    for (SnapshotParameterMapBinary* e = mpCurrentSnapshotParameterMapBinary; e != mpCurrentSnapshotParameterMapBinaryEnd;
         ++e, ++state) {
        const uint8_t type = e->type;
        // Each state is reset first, since it may still hold the fader of an earlier snapshot.
        // Entries that do not interpolate rely on the stub to leave their output alone.
        state->pFader = StubInterpolate;
        // Pointers are copied at the start whatever their fade type, even for a switch at the end.
        if (type == TYPE_POINTER) {
            CopyInputToOutput(patch, *e);
            continue;
        }
        const bool numeric = type == TYPE_FLOAT || type == TYPE_DOUBLE || type == TYPE_INT;
        // Other types that cannot be interpolated switch now or, if asked to, when Fade finishes.
        if (!numeric && e->fadeInType != FADETYPE_SWITCHATEND) CopyInputToOutput(patch, *e);
        if (!numeric) continue;
        // The fade starts from what the output holds now, so a selection made during a running
        // fade continues from the value reached.
        state->startValue = ReadValue(patch, e->outputParameterHandle, type);
        state->endValue = ReadValue(patch, e->inputParameterHandle, type);
        // Compares distance from zero, not sign. From -1.0 to 0.5 the magnitude falls from 1.0 to
        // 0.5, so it counts as shrinking, and sine and inverse sine swap faders. Equal magnitudes
        // count as growing.
        const bool growing = Magnitude(state->startValue, type) <= Magnitude(state->endValue, type);
        switch (e->fadeInType) {
        case FADETYPE_LINEAR: state->pFader = PickFader(type, 0); break;
        case FADETYPE_SINE: state->pFader = PickFader(type, growing ? 1 : 2); break;
        case FADETYPE_INVERSESINE: state->pFader = PickFader(type, growing ? 2 : 1); break;
        case FADETYPE_SWITCHATSTART: CopyInputToOutput(patch, *e); break;
        default: break;  // switch at the end, or an unknown shape: the stub holds the output
        }
    }
}

void Snapshot::Fade(Patch* patch)
{
    mCurrentFadeTime += patch->mpSystem->mElapsedTime;
    if (mCurrentFadeTime >= mTargetFadeTime) {
        mCurrentFadeTime = mTargetFadeTime;
        mFadeInProgress = false;
        // The last step copies the inputs instead of using the stored end values. Outputs land on
        // them without rounding, an input changed during the fade is picked up, and switches at
        // the end happen here.
        for (SnapshotParameterMapBinary* e = mpCurrentSnapshotParameterMapBinary; e != mpCurrentSnapshotParameterMapBinaryEnd; ++e)
            CopyInputToOutput(patch, *e);
        return;
    }
    // With 0.5 s passed of a 2 s fade, t is 0.25.
    const float t = mTargetFadeTime == 0.0f ? 1.0f : mCurrentFadeTime / mTargetFadeTime;
    ParameterFadeState* state = mpParameterFadeState;
    for (SnapshotParameterMapBinary* e = mpCurrentSnapshotParameterMapBinary; e != mpCurrentSnapshotParameterMapBinaryEnd; ++e, ++state)
        state->pFader(patch, *state, e->outputParameterHandle, t);
}

// The order of the tests matters: the header must fit before its counts are read, and the snapshot
// table before MapCount walks it.
bool Snapshot::Check(const void* definition, uint32_t size, const PatchHeaderBinary*)
{
    if (size < sizeof(SnapshotHeaderBinary)) return false;
    const auto* h = static_cast<const SnapshotHeaderBinary*>(definition);
    if (!NameEnds(h->selectorName)) return false;
    if (sizeof(SnapshotHeaderBinary) + h->numSnapshots * sizeof(SnapshotBinary) > size) return false;
    const uint32_t maps = MapCount(h);
    if (sizeof(SnapshotHeaderBinary) + h->numSnapshots * sizeof(SnapshotBinary) + maps * sizeof(SnapshotParameterMapBinary) > size)
        return false;
    const auto* s = reinterpret_cast<const SnapshotBinary*>(h + 1);
    for (uint32_t i = 0; i < h->numSnapshots; ++i) {
        if (!NameEnds(s[i].name) || !NameEnds(s[i].fadeTimeName)) return false;
        // The first test keeps a snapshot within the fade states that GetSize reserved, the second
        // within the map table.
        if (s[i].numParameters > h->maxParametersInASnapshot || s[i].parameterMapIndex + s[i].numParameters > maps) return false;
    }
    const auto* m = reinterpret_cast<const SnapshotParameterMapBinary*>(s + h->numSnapshots);
    // The fade type is not tested here, because SelectNewSnapshot gives an unknown one the stub.
    for (uint32_t i = 0; i < maps; ++i)
        if (!NameEnds(m[i].inputName) || !NameEnds(m[i].outputName) || m[i].type >= TYPE_MAX) return false;
    return true;
}

}}}  // namespace qv::audio::controller
