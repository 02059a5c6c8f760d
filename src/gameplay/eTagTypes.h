// The kinds of tag trigger the race data lays along the roads: curve tags for
// the AI's drifts, nitrous and road splits, and tunnel tags for the audio.
#pragma once

enum eCurveTagType : int {
    eCurveTagType_PowerslideStart_Left = 0,
    eCurveTagType_PowerslideStart_Right = 1,
    eCurveTagType_PowerslideStop = 2,
    eCurveTagType_BoostStart = 3,
    eCurveTagType_BoostStop = 4,
    eCurveTagType_SplitCollisionAvoidance = 5,
    eCurveTagType_Num = 6,
};

enum eTunnelTagType : int {
    eTunnelTagType_Start = 0,
    eTunnelTagType_Stop = 1,
    eTunnelTagType_Num = 2,
};
