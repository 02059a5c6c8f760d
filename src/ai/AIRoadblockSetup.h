// The hand-made roadblock layouts: cars, sawhorses and spike strips placed
// across the road, each layout for a least road width and car count, and the
// choice of the layout that fits a road best.
#pragma once

enum RBElementType { kNone = 0, kCar = 1, kBarrier = 2, kSpikeStrip = 3 };

struct RoadblockElement {
    RBElementType mElementType;
    float mOffsetX;  // m across the road, stretched with the road
    float mOffsetZ;  // m along the road
    float mAngle;    // turns from the road's direction
};

struct RoadblockSetup {
    static constexpr int kMaxElements = 6;
    float mMinimumWidthRequired;  // m
    int mRequiredVehicles;
    RoadblockElement mContents[kMaxElements];  // the first kNone ends the layout
};

// Each table ends with an entry of width 0 and no cars.
extern const RoadblockSetup RoadblockCandidateList[];
extern const RoadblockSetup SPIKES_RoadblockCandidateList[];

// The layout whose least width lies below width by the smallest margin among
// those needing no more than the vehicles at hand (the first of equal
// margins); null when none fits.
const RoadblockSetup* PickRoadblockSetup(float width, int vehicles, bool spikes);
