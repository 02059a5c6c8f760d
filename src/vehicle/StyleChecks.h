// The driving styles a player's car is scored for: drifting, drafting,
// boosting and air. Each run of a style begins on its first qualifying
// update, scores from the second by the distance driven, and is reported to
// the racer and the in-the-zone record on the first update that no longer
// qualifies.
#pragma once

class ISimable;
class ISuspension;
class IVehicle;
class IEngine;
class GRacerInfo;
class RUrTheZone;

namespace Style {

class StyleBase {
public:
    virtual ~StyleBase() {}
    // True when a run of the style ended in this call.
    virtual bool CheckStyle(float dT, float dDist, bool isGoingWrongWay) = 0;
};

// The racer of a race index and its in-the-zone record (either may be null).
GRacerInfo* RacerOf(int player);
RUrTheZone* ZoneOf(int player);

class Draft : public StyleBase {
public:
    explicit Draft(int player) : mPlayer(player) {}
    bool CheckStyle(float dT, float dDist, bool isGoingWrongWay) override;

private:
    int mPlayer;
    float mTotalDistance = 0.0f;
    float mTimeTaken = 0.0f;
    int mTotalScore = 0;
    bool mOngoing = false;
};

class Boost : public StyleBase {
public:
    explicit Boost(int player) : mPlayer(player) {}
    bool CheckStyle(float dT, float dDist, bool isGoingWrongWay) override;

private:
    int mPlayer;
    float mTotalDistance = 0.0f;
    bool mbSingleBoost = true;
    bool mbDoubleBoost = false;
    float mDistanceDoubleBoostStarted = 0.0f;
    float mTimeTaken = 0.0f;
    int mTotalScore = 0;
    bool mOngoing = false;
};

class Drift : public StyleBase {
public:
    explicit Drift(int player);
    bool CheckStyle(float dT, float dDist, bool isGoingWrongWay) override;

private:
    int mPlayer;
    int mTotalScore = 0;
    float mTimeTaken = 0.0f;
    float mTotalDistance = 0.0f;
    bool mOngoing = false;
    ISuspension* mSuspension = nullptr;
    ISimable* mSimable = nullptr;
};

class Air : public StyleBase {
public:
    explicit Air(int player);
    bool CheckStyle(float dT, float dDist, bool isGoingWrongWay) override;

private:
    int mPlayer;
    int mTotalScore = 0;
    float mTimeTaken = 0.0f;
    float mTotalDistance = 0.0f;
    bool mOngoing = false;
    IVehicle* mVehicle = nullptr;
};

}  // namespace Style
