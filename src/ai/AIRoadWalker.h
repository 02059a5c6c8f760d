// The road walker: finds where a car is on the road network and where the
// road leads. From the segments near the car it walks the road graph ahead
// (depth first, bounded) and scores each path's end against the car's
// travel direction; the best start, future and target places win.
#pragma once

#include <array>

#include "core/containers/UTLVector.h"
#include "core/umath/UMathTypes.h"

class WRoadNav;

// A place on the road network: the segment, the end it travels towards
// (1: the second node, 0: the first), how far along in that travel
// direction (0..1) and the lateral lane offset.
struct path_spot {
    path_spot() = default;
    path_spot(short segment, int node, float t, float lane)
        : segmentindex(segment), nodeind(node), param(t), laneoffset(lane)
    {
    }
    explicit path_spot(const WRoadNav& nav);

    // Places the navigator on the spot (its race filter is kept).
    void init_nav(WRoadNav& nav) const;
    // Places it at the point of the segment nearest `position`, on a drivable lane.
    void init_nav(WRoadNav& nav, const UMath::Vector3& position) const;

    short segmentindex = -1;
    int nodeind = 1;
    float param = 0.0f;
    float laneoffset = 0.0f;
};

class road_walker {
public:
    static constexpr int kMaxStartSegments = 100;  // room of the start candidate set
    static constexpr int kMaxWalks = 32;
    static constexpr int kMaxEvaluates = 10;
    static constexpr float kStartRadius = 25.0f;
    static constexpr float kMaxFutureDist = 250.0f;
    static constexpr float kMaxTargetDist = 500.0f;

    struct start_record {
        float score;
        path_spot spot;
        UMath::Vector3 point;
    };

    explicit road_walker(bool raceRoutes) : raceroutes(raceRoutes) {}

    // True when a path was found; the best spots then hold the result.
    bool walk_road(const UMath::Vector3& start, const UMath::Vector3& dir, float futuredist, float targetdist,
                   short prevfuture, int prevnodeind);
    void walk_all_paths(path_spot spot, float futuredist, float targetdist, bool penalised);
    void evaluate_end(const path_spot& endspot, bool penalised);

    bool raceroutes;
    float bestscore = 0.0f;
    path_spot beststartspot, bestfuturespot, besttargetspot;
    UMath::Vector3 direction{}, futurepoint{}, targetpoint{};
    short previousfutures[2] = {-1, -1};
    float futurescale = 0.0f;
    path_spot futurespot, startspot;
    UMath::Vector3 startpoint{};
    float startscore = 0.0f;
    int numwalkallpaths = 0;
    int numevaluates = 0;
    UTL::FixedVector<unsigned int, 64, 16> nodes1;

private:
    bool MoreWalksAllowed() const { return numevaluates < kMaxEvaluates && numwalkallpaths < kMaxWalks; }
    // Whether a racing search must leave the segment out.
    bool Excluded(unsigned int flags, unsigned int raceMask) const { return raceroutes && (flags & raceMask) != 0; }
};

// One walk_road call packaged for a caller that runs it later.
struct walk_road_functor {
    void doit() { result = roadwalker->walk_road(start, dir, futuredist, targetdist, prevfuture, prevnodeind); }

    road_walker* roadwalker;
    UMath::Vector3 start, dir;
    float futuredist, targetdist;
    short prevfuture;
    int prevnodeind;
    bool result = false;
};

void walk_road_callback(walk_road_functor* functor);
