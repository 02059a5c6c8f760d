// Take evaluation: the interval search per channel, the cubic rebuilt on an
// interval change, slopes blended with a neighbour sharing the key, and the
// assembly's mapping of time into its sub-take.
#include "camera/KIVTake.h"

#include <cmath>

#include "core/Korb.hpp"

namespace KIV {

// Turns a take's packed keys into camera values for one moment. KIVTake points its channels into
// the take's own bytes. Each channel then finds the interval holding the time, rebuilds its cubics
// if that interval is new and evaluates them into Values. An assembly evaluates its own channel
// first, picks a sub-take from the same group and drives the other channels at the time mapped
// into it. The groups at the end hold the takes in linked lists, where a take's position is its
// number.
float Floor(float x) { return std::floor(x); }
// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
float Round(float x)
{
    const float f = std::floor(x);
    return x - f >= 0.5f ? f + 1.0f : f;
}
int RoundFloatToInt(float x) { return static_cast<int>(Round(x)); }
float Clamp(float x, float lo, float hi) { return x < lo ? lo : (x > hi ? hi : x); }
int Clamp(int x, int lo, int hi) { return x < lo ? lo : (x > hi ? hi : x); }
Vector3 Clamp(const Vector3& v, const Vector3& lo, const Vector3& hi)
{
    return {Clamp(v.x, lo.x, hi.x), Clamp(v.y, lo.y, hi.y), Clamp(v.z, lo.z, hi.z)};
}
float Abs(float x) { return x < 0.0f ? -x : x; }
// The result is never negative, whatever the signs: -1 and 4 give 3. A zero divisor gives 0.
int SignedMod(int a, int b)
{
    if (b == 0) return 0;
    const int m = a % b;
    return m < 0 ? m + (b < 0 ? -b : b) : m;
}

}  // namespace KIV

namespace {

// Brings times onto the 16-bit scale of the stored interval bounds, so the search compares whole
// numbers and a time on a bound falls on a definite side.
unsigned int Quantise(float x) { return static_cast<unsigned int>(KIV::RoundFloatToInt(KIV::Clamp(x, 0.0f, 1.0f) * 65535.0f)); }

const KIVElementDescription& Desc(int element) { return KIVElementDescriptions[element]; }

}  // namespace

// ---------------------------------------------------------------- channel

void KIVChannel::Init()
{
    nKeys = 0;
    nIntervals = 0;
    nCurrentInterval = kNoInterval;
    pKeyIndices = nullptr;
    pParameters = nullptr;
}

// Gives the first of the two neighbouring keys an interval runs between. The first interval uses
// key 0 and the last uses nKeys - 2, so only those between are stored. With 5 keys and 3 intervals
// the answers are 0, pKeyIndices[0] and 3.
int KIVChannel::GetKeyIndex(int i) const
{
    if (i <= 0) return 0;
    if (i < nIntervals - 1) return pKeyIndices[i - 1];
    return nKeys - 2;
}

// Gives the start of interval i, and with i + 1 its end. The outer bounds 0 and 1 are implied, so
// only the nIntervals - 1 inner ones are stored.
float KIVChannel::GetIntervalParameter(int i) const
{
    if (i <= 0) return 0.0f;
    if (i >= nIntervals) return 1.0f;
    return static_cast<float>(pParameters[i - 1].packed) / 65535.0f;
}

float KIVChannel::GetIntervalSize(int i) const
{
    if (i == kNoInterval) return 1.0f;
    return GetIntervalParameter(i + 1) - GetIntervalParameter(i);
}

// Side 0 looks at the previous interval, any other at the next. Starting keys 2 and 3 meet at key
// 3, which is no cut, while 2 and 4 share no key. The channel's two ends count as cuts.
bool KIVChannel::IsHardCut(int i, int side) const
{
    const int n = side == 0 ? i - 1 : i + 1;
    if (n < 0 || n >= nIntervals) return true;
    const int d = GetKeyIndex(n) - GetKeyIndex(i);
    return d > 1 || d < -1;
}

// Finds the interval holding t and reports its bounds; the result says whether it differs from the
// last one found. A channel without intervals reports the whole range 0 to 1.
bool KIVChannel::SetParameter(float t, float* lo, float* hi)
{
    unsigned int qlo = 0;
    unsigned int qhi = 65535;
    int interval = kNoInterval;
    if (nIntervals > 0) {
        const unsigned int qt = Quantise(t);
        if (nCurrentInterval != kNoInterval) {
            const int cur = nCurrentInterval;
            const unsigned int a = Quantise(GetIntervalParameter(cur));
            const unsigned int b = Quantise(GetIntervalParameter(cur + 1));
            const bool last = cur == nIntervals - 1;
            // An interval excludes its end, which belongs to the next one. The last has no
            // successor and must include it, or t = 1 would be in none.
            if (qt >= a && (qt < b || (last && qt <= b))) {
                interval = cur;
                qlo = a;
                qhi = b;
            }
        }
        if (interval == kNoInterval) {
            // A binary search for the first interval that ends after qt, narrowing the bounds on
            // the way. With inner bounds 0.25 and 0.5 and t = 0.3, the middle interval's end
            // lowers qhi to 0.5, then the first one's end raises qlo to 0.25, and interval 1 is
            // left.
            int low = 0;
            int high = nIntervals - 1;
            qlo = Quantise(GetIntervalParameter(0));
            qhi = Quantise(GetIntervalParameter(nIntervals));
            while (low < high) {
                const int mid = low + (high - low) / 2;
                const unsigned int v = Quantise(GetIntervalParameter(mid + 1));
                if (qt < v) {
                    qhi = v;
                    high = mid;
                } else {
                    qlo = v;
                    low = mid + 1;
                }
            }
            interval = low;
        }
    }
    *lo = static_cast<float>(qlo) / 65535.0f;
    *hi = static_cast<float>(qhi) / 65535.0f;
    if (interval == nCurrentInterval) return false;
    nCurrentInterval = static_cast<unsigned short>(interval);
    return true;
}

// ---------------------------------------------------------------- take

KIVTake::KIVTake() : pTakeData(nullptr), fParameter(0.0f), fSubParameter(0.0f), pSubTakeData(nullptr),
    Cubics{
        {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f},
        {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f},
        {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f},
        {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}, {1, 1.0f}}
{
    // The members are cleared before SetData, which with null data fills in the channels' default
    // values, so a new take can be read at once.
    for (KIVValue& v : Values) v.u = 0;
    for (KIVChannel& c : Channels) c.Init();
    for (const unsigned char*& p : ElementData) p = nullptr;
    SetData(nullptr, 0.0f);
}

KIVTake::~KIVTake() { FreeEditBuffer(); }

void KIVTake::FreeEditBuffer()
{
    // A take that lies in a chunk belongs to the chunk; only one built in memory is freed here.
    if (pTakeData != nullptr && pTakeData->Allocated != 0) KIVFreeAllocatedTake(pTakeData);
    pTakeData = nullptr;
}

void KIVTake::SetData(KIVTakeData* data, float t)
{
    SetDataPointers(data, false);
    // Forced, because the new data may be set at the time already held in fParameter, and an
    // unforced call would then return with the old values in place.
    SetParameter(t, true, false);
}

void KIVTake::SetDataPointers(KIVTakeData* data, bool subTake)
{
    if (subTake) {
        pSubTakeData = data;
    } else {
        pTakeData = data;
        // The former sub-take belonged to the former assembly. SetParameter picks a new one when
        // it is needed.
        pSubTakeData = nullptr;
    }
    // A sub-take drives every channel but the assembly's own.
    auto skip = [subTake](int channel) { return subTake && channel == eKIV_CHANNEL_ASSEMBLY; };
    if (data == nullptr) {
        for (int c = 0; c < eKIV_NUM_CHANNELS; ++c) {
            if (!skip(c)) Channels[c].Init();
        }
        for (int e = 0; e < eKIV_NUM_ELEMENTS; ++e) {
            if (!skip(Desc(e).nChannelNumber)) ElementData[e] = nullptr;
        }
        return;
    }
    // The offsets follow from the take's counts alone. The pointers set from them lead into the
    // take itself, so its memory must outlast its use here.
    const KIVTakeLayout layout(data->ElementCounts);
    const unsigned char* base = data->Bytes();
    for (int c = 0; c < eKIV_NUM_CHANNELS; ++c) {
        if (skip(c)) continue;
        KIVChannel& ch = Channels[c];
        ch.nKeys = data->ElementCounts[c].nKeys;
        ch.nIntervals = data->ElementCounts[c].nIntervals;
        // The interval found in other data means nothing here.
        ch.nCurrentInterval = KIVChannel::kNoInterval;
        ch.pKeyIndices = reinterpret_cast<const unsigned short*>(base + layout.KeyIndexOffset[c]);
        ch.pParameters = reinterpret_cast<const KIVParameter*>(base + layout.ParameterOffset[c]);
    }
    for (int e = 0; e < eKIV_NUM_ELEMENTS; ++e) {
        if (!skip(Desc(e).nChannelNumber)) ElementData[e] = base + layout.ElementOffset[e];
    }
}

// The index means a key for key elements and an interval for the others. A channel without
// intervals has no data to index and yields the default.
KIVValue KIVTake::GetValue(int element, int index) const
{
    bAssertMsg(element < eKIV_NUM_ELEMENTS, "element_number < eKIV_NUM_ELEMENTS");
    const KIVElementDescription& d = Desc(element);
    const KIVChannel& channel = Channels[d.nChannelNumber];
    if (channel.GetNumIntervals() == 0) return d.Default;
    const bool is_key = element < eKIV_NUM_KEY_ELEMENTS;
    bAssertMsg(index < (is_key ? channel.GetNumKeys() : channel.GetNumIntervals()),
               "index < ( is_key ? channel.GetNumKeys() : channel.GetNumIntervals())");
    return d.GetValue(ElementData[element], index);
}

static float AsFloat(int element, KIVValue v)
{
    return Desc(element).IsFloat() ? v.Float() : static_cast<float>(v.SignedInt());
}

static int AsInt(int element, KIVValue v)
{
    return Desc(element).IsFloat() ? KIV::RoundFloatToInt(v.Float()) : v.SignedInt();
}

float KIVTake::GetValueFloat(int element, int index) const { return AsFloat(element, GetValue(element, index)); }
float KIVTake::GetValueFloat(int element) const { return AsFloat(element, Values[element]); }
int KIVTake::GetValueInt(int element, int index) const { return AsInt(element, GetValue(element, index)); }
int KIVTake::GetValueInt(int element) const { return AsInt(element, Values[element]); }

// The change from one key to the next. The key must not be the last one, which the indices from
// GetKeyIndex respect.
float KIVTake::KeyDifference(int element, int key) const
{
    return GetValueFloat(element, key + 1) - GetValueFloat(element, key);
}

// End 0 is the interval's start and 1 its end. The slope is measured per whole interval, because
// the cubic runs from 0 to 1 across it.
float KIVTake::GetSlope(int element, int channel, int interval, int end) const
{
    const KIVChannel& ch = Channels[channel];
    const KIVElementDescription& d = Desc(element);
    const int k = ch.GetKeyIndex(interval);
    float s = KeyDifference(element, k);
    // A zero here marks the interval as linear: both ends get the plain chord, which makes the
    // cubic a straight line, and the tangent scale is passed over.
    if (d.nCubicLinear != KIVElementDescription::kNone && GetValue(d.nCubicLinear, interval).UnsignedInt() == 0)
        return s;
    const int n = end == 0 ? interval - 1 : interval + 1;
    if (n >= 0 && n < ch.GetNumIntervals()) {
        const int kn = ch.GetKeyIndex(n);
        // Only a neighbour that shares this end's key is blended in; a hard cut keeps the chord.
        if (end == 0 ? kn + 1 == k : kn == k + 1) {
            const float sn = KeyDifference(element, kn);
            const float w = ch.GetIntervalSize(interval);
            const float A = ch.GetIntervalSize(n);
            // If both intervals have almost no size there is nothing to weigh, and the interval's
            // own chord is kept.
            float a = 1.0f;
            float b = 0.0f;
            if (w + A > KIV::KIV_EPSILON) {
                a = A / (w + A);
                b = 1.0f - a;
            }
            // The neighbour's chord is measured over its own size, so w / A converts it to this
            // interval's. With w = 0.2, A = 0.1 and both chords 3, a is 1/3 and b becomes 2/3 * 2
            // = 4/3, giving 1 + 4 = 5. Equal sizes give the plain average.
            if (A > KIV::KIV_EPSILON) b *= w / A;
            s = a * s + b * sn;
        }
    }
    if (d.nTangentScale != KIVElementDescription::kNone) s *= GetValueFloat(d.nTangentScale, k + end);
    return s;
}

// Moves one channel. The cubics are rebuilt only when the interval changes or the caller forces
// it; otherwise they are just evaluated at the new time.
bool KIVTake::SetParameter(int channel, float t, bool force)
{
    KIVChannel& ch = Channels[channel];
    const KIVChannelDescription& cd = KIVChannelDescriptions[channel];
    float lo;
    float hi;
    const bool changed = ch.SetParameter(t, &lo, &hi);
    if (changed || force) {
        const int i = ch.nCurrentInterval;
        if (ch.GetNumIntervals() > 0) {
            const int k = ch.GetKeyIndex(i);
            for (int n = 0; n < cd.nKeyElements; ++n) {
                const int e = cd.KeyElements[n];
                KIV::Cubic1D& c = Cubics[e];
                c.mVal = GetValueFloat(e, k);
                c.mValDesired = GetValueFloat(e, k + 1);
                c.mDVal = GetSlope(e, channel, i, 0);
                c.mDValDesired = GetSlope(e, channel, i, 1);
                c.MakeCoeffs();
            }
        } else {
            for (int n = 0; n < cd.nKeyElements; ++n) {
                const int e = cd.KeyElements[n];
                KIV::Cubic1D& c = Cubics[e];
                // Without intervals the cubic is made constant at the default, so the evaluation
                // below needs no special case.
                c.mVal = c.mValDesired = Desc(e).GetDefaultFloat();
                c.mDVal = c.mDValDesired = 0.0f;
                c.MakeCoeffs();
            }
        }
        for (int n = 0; n < cd.nIntervalElements; ++n) {
            const int e = cd.IntervalElements[n];
            // These values have no curve: they hold for the whole interval and change only on
            // entering another.
            Values[e] = GetValue(e, ch.GetNumIntervals() > 0 ? i : 0);
        }
    }
    bAssertMsg(hi - lo > KIV::KIV_EPSILON, "size > KIV_EPSILON");
    // The position within the interval: t = 0.3 between 0.25 and 0.5 gives 0.2.
    const float u = (t - lo) / (hi - lo);
    for (int n = 0; n < cd.nKeyElements; ++n) {
        const int e = cd.KeyElements[n];
        const float v = Cubics[e].GetVal(u);
        Values[e] = Desc(e).IsFloat() ? KIVValue::FromFloat(v) : KIVValue::FromInt(KIV::RoundFloatToInt(v));
    }
    return changed;
}

// Moves the whole take. The result is true only when an assembly enters another interval; a plain
// take always gives false, so it does not tell whether the values changed.
bool KIVTake::SetParameter(float t, bool force, bool skipAssembly)
{
    t = KIV::Clamp(t, 0.0f, 1.0f);
    if (!force && t == fParameter) return false;
    fParameter = t;
    if (pTakeData != nullptr && pTakeData->IsAssembly() && !skipAssembly) {
        const bool changed = SetParameter(eKIV_CHANNEL_ASSEMBLY, t, force);
        if (Values[eKIV_CONTAINS_SUBTAKE].UnsignedInt() != 0) {
            // The sub-take is only attached, not evaluated, since its channels are set below at
            // the mapped time.
            SetSubTake(static_cast<int>(Values[eKIV_TAKE_NUMBER].UnsignedInt()), false);
            float sub = t;
            const float subLength = GetSubTakeLength();
            if (pSubTakeData != nullptr && subLength > 0.0f) {
                const KIVChannel& a = Channels[eKIV_CHANNEL_ASSEMBLY];
                // Time since the interval began is rescaled from the assembly's length to the
                // sub-take's. With start 0.25, interval start 0.5, t = 0.7 and lengths 10 and 8,
                // this gives 0.25 + 0.2 * 1.25 = 0.5.
                sub = Values[eKIV_TAKE_START].Float() +
                      (t - a.GetIntervalParameter(a.nCurrentInterval)) * (pTakeData->Length / subLength);
            }
            fSubParameter = KIV::Clamp(sub, 0.0f, 1.0f);
            for (int c = 0; c < eKIV_NUM_CHANNELS; ++c) {
                // A new assembly interval forces the rebuild. A channel that is empty in the new
                // sub-take reports no change of interval and would otherwise keep the old cubics.
                if (c != eKIV_CHANNEL_ASSEMBLY) SetParameter(c, fSubParameter, changed || force);
            }
        } else {
            // Without a sub-take the other channels are not moved and keep their last values; only
            // the shake is silenced.
            Values[eKIV_SHAKE_AMPLITUDE] = KIVValue::FromFloat(0.0f);
            Values[eKIV_SHAKE_FREQUENCY] = KIVValue::FromFloat(0.0f);
        }
        return changed;
    }
    for (int c = 0; c < eKIV_NUM_CHANNELS; ++c) SetParameter(c, t, force);
    return false;
}

// Takes the number from the group's plain takes, so an assembly cannot play another assembly. An
// unknown number leaves the present sub-take in place.
void KIVTake::SetSubTake(int number, bool apply)
{
    if (pTakeData == nullptr || pTakeData->Group == nullptr) return;
    const KIVGroup* group = pTakeData->Group;
    const int current = pSubTakeData != nullptr ? group->GetTakeNumber(pSubTakeData) : -1;
    // Attaching the same take again would throw away the intervals its channels have found.
    if (number == current) return;
    KIVTakeData* take = group->GetTake(number);
    if (take == nullptr) return;
    SetDataPointers(take, true);
    if (apply) SetParameter(0.0f, true, true);
}

// Gives 0 without a sub-take, so callers test it before dividing.
float KIVTake::GetSubTakeLength() const { return pSubTakeData != nullptr ? pSubTakeData->Length : 0.0f; }

// ---------------------------------------------------------------- group

void KIVFreeAllocatedTake(KIVTakeData* data) { delete[] reinterpret_cast<char*>(data); }

namespace {

// Counts from the head, so the cost grows with n. A negative or too large number gives null.
KIVTakeData* Nth(const bTList<KIVTakeData>& list, int n)
{
    if (n < 0) return nullptr;
    const bNode* end = &list.HeadNode;
    for (const bNode* node = list.bList::GetHead(); node != end; node = node->Next) {
        if (n-- == 0) return bTList<KIVTakeData>::ToElement(const_cast<bNode*>(node));
    }
    return nullptr;
}

// Takes live in their chunk: only those built in memory are freed.
void Flush(bTList<KIVTakeData>& list, int* count, bool onlyAllocated)
{
    bNode* end = list.EndOfList();
    for (bNode* node = list.bList::GetHead(); node != end;) {
        // Saved first, because the take holding this node may be freed below.
        bNode* next = node->Next;
        KIVTakeData* take = bTList<KIVTakeData>::ToElement(node);
        if (!onlyAllocated || take->Allocated != 0) {
            node->Remove();
            if (take->Allocated != 0) KIVFreeAllocatedTake(take);
            // A partial flush lowers the count take by take; a full one sets it to 0 after the
            // loop.
            if (onlyAllocated) --*count;
        }
        node = next;
    }
    if (!onlyAllocated) *count = 0;
}

}  // namespace

// Takes that lie in chunks are only unlinked here, which still touches them, so their memory must
// exist when the group is destroyed.
KIVGroup::~KIVGroup()
{
    FlushTakes();
    FlushAssemblyTakes();
}

KIVTakeData* KIVGroup::GetTake(int n) const { return Nth(TakeList, n); }
KIVTakeData* KIVGroup::GetAssembly(int n) const { return Nth(AssemblyList, n); }

// The position among the plain takes, or -1 for a take not in that list, such as an assembly.
int KIVGroup::GetTakeNumber(const KIVTakeData* data) const
{
    int n = 0;
    for (const bNode* node = TakeList.bList::GetHead(); node != &TakeList.HeadNode; node = node->Next, ++n) {
        if (bTList<KIVTakeData>::ToElement(const_cast<bNode*>(node)) == data) return n;
    }
    return -1;
}

void KIVGroup::FlushTakes() { Flush(TakeList, &NumTakes, false); }
void KIVGroup::FlushAssemblyTakes() { Flush(AssemblyList, &NumAssemblyTakes, false); }
void KIVGroup::FlushAllocatedTakes() { Flush(TakeList, &NumTakes, true); }
void KIVGroup::FlushAllocatedAssemblyTakes() { Flush(AssemblyList, &NumAssemblyTakes, true); }
