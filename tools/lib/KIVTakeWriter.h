// Builds cinematic camera takes and camera-set chunks as the bundles carry
// them, from the game's own element table and take layout, so that what the
// tools write is what the game reads.
#pragma once

#include <vector>

#include "camera/KIVTakeData.h"

class ChunkWriter;

class KIVTakeWriter {
public:
    explicit KIVTakeWriter(float length);

    // Gives a channel its keys and intervals (a channel not given any has
    // none): boundaries are the nI - 1 inner
    // interval starts (0..1), keyIndices the first keys of the nI - 2 inner
    // intervals. Every stored value starts at its element's default.
    void SetChannel(int channel, int nKeys, const std::vector<float>& boundaries,
                    const std::vector<unsigned short>& keyIndices = {});
    // A channel of n intervals, each running from key i to key i + 1.
    void SetChainedChannel(int channel, int nIntervals, const std::vector<float>& boundaries);
    // A key value (key elements) or interval value (interval elements).
    void SetFloat(int element, int index, float value);
    void SetInt(int element, int index, unsigned int value);
    // The same value at every key (or interval) of the element.
    void SetAll(int element, float value);
    // Writes raw stored bits for a FIXED, INT, UINT or HASH element.
    void SetRaw(int element, int index, unsigned int raw);

    // The take's bytes, ComputeActualSize long.
    std::vector<unsigned char> Build() const;

    // The raw field that a FIXED element's value is stored as.
    static unsigned int Encode(int element, float value);
    // A group's payload: name hash, take count, the takes back to back.
    static std::vector<unsigned char> GroupPayload(unsigned int handle,
                                                   const std::vector<std::vector<unsigned char>>& takes);
    struct Group {
        unsigned int handle;
        std::vector<std::vector<unsigned char>> takes;
    };
    // A context's camera-set container with one sub-chunk per group.
    static void AddCameraSet(ChunkWriter& writer, int context, const std::vector<Group>& groups);

    // The demo disc's generic group "Challenge": one three-second take that
    // swings the eye round the side of the car, looking at it.
    static Group DemoChallengeGroup();

private:
    unsigned int Count(int element) const;

    float mLength;
    KIVElementCount mCounts[eKIV_NUM_CHANNELS];
    std::vector<unsigned short> mKeyIndices[eKIV_NUM_CHANNELS];
    std::vector<unsigned short> mBoundaries[eKIV_NUM_CHANNELS];
    std::vector<unsigned int> mRaw[eKIV_NUM_ELEMENTS];  // stored bits (FLOAT: the float's bits)
};
