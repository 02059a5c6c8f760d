// One tyre's nitrous boost trail: a short-lived ribbon of light on the road
// behind the tyre, a ground mark and two wobbling side ribbons, each segment
// fading over its life.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/math/bVector.h"

class TireBoost {
public:
    static constexpr int kMaxSegments = 50;
    struct Segment {
        float alpha, time, intensity, vMark, vSide1, vSide2, h;
        bVector3 p0, p1;  // the ground points across the tyre
        bVector3 rand0, rand1, rand2, rand3;
    };

    TireBoost();
    // A new newest segment; with the pool full the oldest goes first.
    void addSegment(const bVector3& p0, const bVector3& p1, float intensity, float h);
    // Ages the segments, drops the dead ones and fades the rest.
    void update(float dt);
    // Three triangle strips (mark, side ribbons); nothing under two segments.
    void render() const;
    static bool segmentDead(const Segment& segment) { return segment.time > msDeadTime; }
    // Each component in [-1, 1), from the trail's own seed: drawing never
    // draws from the game's random numbers.
    static bVector3 randomVector();
    // A segment's width: the look's base width and a random part of its
    // variation, from the same seed.
    float randomWidth() const;

    int NumSegments() const { return mNumSegments; }
    // 0 is the newest.
    const Segment& GetSegment(int i) const { return mSegments[(mHead + i) % kMaxSegments]; }
    float Wobble(const Segment& segment) const;

    float mCurrVMark = 0.0f, mCurrVSide1 = 0.0f, mCurrVSide2 = 0.0f;
    Attrib::Gen::nosfx mNosFX;

    // The life of a segment, from the nitrous look (the last update's).
    static float msDeadTime;
    static bool mEnableMark, mEnableSide1, mEnableSide2;

private:
    Segment mSegments[kMaxSegments];
    int mHead = 0;  // the newest segment
    int mNumSegments = 0;
};
