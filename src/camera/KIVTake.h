// The working view of a stored camera take: per channel the interval that
// holds the current time, a Hermite cubic per key element across it, and the
// current value of every element. Assemblies switch the other channels to a
// sub-take of the same group. Groups own the takes of one name.
#pragma once

#include "camera/DampedVars.h"
#include "camera/KIVTakeData.h"
#include "core/math/bVector.h"

namespace KIV {

using Cubic1D = DC::Cubic1D;
using Cubic3D = DC::Cubic3D;
using Matrix4 = bMatrix4;

struct Vector3 {
    float x, y, z;
};

constexpr float KIV_EPSILON = 0.00001f;

float Floor(float x);
// Floor, plus 1 when the fraction is at least one half.
float Round(float x);
// Nearest integer, halves up.
int RoundFloatToInt(float x);
float Clamp(float x, float lo, float hi);
int Clamp(int x, int lo, int hi);
Vector3 Clamp(const Vector3& v, const Vector3& lo, const Vector3& hi);
float Abs(float x);
// a mod b, never negative for a positive b.
int SignedMod(int a, int b);

}  // namespace KIV

struct KIVParameter {
    unsigned short packed;  // the boundary as a fraction of 65535
};

class KIVChannel {
public:
    static constexpr unsigned short kNoInterval = 0xffff;

    void Init();
    int GetNumKeys() const { return nKeys; }
    int GetNumIntervals() const { return nIntervals; }
    // The first key of interval i; the interval runs to the next key.
    int GetKeyIndex(int i) const;
    float GetIntervalParameter(int i) const;
    float GetIntervalSize(int i) const;
    // Whether interval i does not share its key with its previous (side 0) or next (side 1) interval.
    bool IsHardCut(int i, int side) const;
    // Finds the interval holding t; lo and hi its bounds. True when it changed.
    bool SetParameter(float t, float* lo, float* hi);

    unsigned short nKeys;
    unsigned short nIntervals;
    unsigned short nCurrentInterval;
    const unsigned short* pKeyIndices;
    const KIVParameter* pParameters;
};

class KIVTake {
public:
    KIVTake();
    ~KIVTake();
    KIVTake(const KIVTake&) = delete;
    KIVTake& operator=(const KIVTake&) = delete;

    void SetData(KIVTakeData* data, float t);
    void SetDataPointers(KIVTakeData* data, bool subTake);
    // Evaluates every channel at t (0..1). Returns whether an assembly moved to another interval.
    bool SetParameter(float t, bool force, bool skipAssembly);
    bool SetParameter(int channel, float t, bool force);

    KIVValue GetValue(int element, int index) const;
    float GetValueFloat(int element, int index) const;
    float GetValueFloat(int element) const;
    int GetValueInt(int element, int index) const;
    int GetValueInt(int element) const;
    float GetSlope(int element, int channel, int interval, int end) const;
    void SetSubTake(int number, bool apply);
    float GetSubTakeLength() const;
    void FreeEditBuffer();

    KIVTakeData* pTakeData;
    float fParameter;
    float fSubParameter;
    KIVTakeData* pSubTakeData;
    KIVValue Values[eKIV_NUM_ELEMENTS];
    KIVChannel Channels[eKIV_NUM_CHANNELS];
    KIV::Cubic1D Cubics[eKIV_NUM_KEY_ELEMENTS];
    const unsigned char* ElementData[eKIV_NUM_ELEMENTS];

private:
    float KeyDifference(int element, int key) const;
};

class KIVGroup {
public:
    KIVGroup() = default;
    ~KIVGroup();
    KIVGroup(const KIVGroup&) = delete;
    KIVGroup& operator=(const KIVGroup&) = delete;

    KIVTakeData* GetTake(int n) const;
    KIVTakeData* GetAssembly(int n) const;
    int GetTakeNumber(const KIVTakeData* data) const;
    void FlushTakes();
    void FlushAssemblyTakes();
    void FlushAllocatedTakes();
    void FlushAllocatedAssemblyTakes();

    unsigned int Handle = 0;
    int Context = eKIV_NUM_CONTEXTS;
    int NumTakes = 0;
    bTList<KIVTakeData> TakeList;
    int NumAssemblyTakes = 0;
    bTList<KIVTakeData> AssemblyList;
};

// Frees a take built in memory (its Allocated is set).
void KIVFreeAllocatedTake(KIVTakeData* data);
