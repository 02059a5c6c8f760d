// The in-the-zone tracker of each player: style points and the zone multiplier.
// Interim: style points add up per player; the multiplier is 1 until the
// zone rules are built.
#pragma once

enum Style { kStyle_PerfectShift = 0, kStyle_PerfectLaunch = 1, kStyle_Drift = 2, kStyle_NumStyles = 8 };

class RUrTheZone {
public:
    static constexpr int kMaxPlayers = 4;
    static void Init();
    static void Shutdown();
    // The tracker of a player (settings index), or null without trackers or out of range.
    static RUrTheZone* Get(int player);

    float GetMultiplier() const { return mMultiplier; }
    void AddStylePoints(Style style, float points);
    void StyleCompleted(Style style, float points);

    float mMultiplier = 1.0f;
    float mStylePoints = 0.0f;
    int mCompletedStyles = 0;
};
