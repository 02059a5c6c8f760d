// Timed look effects: a one-shot effect that runs its curve over a length of
// time, and a value that fades between 0 and 1 along its effect's curve.
#pragma once

#include "attrib/gen/AttribGen.h"

struct VisualLookEffect {
    explicit VisualLookEffect(unsigned int collection);
    // Starts the effect; a length of 0 takes the effect's own, and with that
    // also 0 nothing starts.
    void Trigger(float length, bool useWorldTime, bool stopIfHeatFalls, bool stopAfterLength);
    void Stop() { StartTime = PulseLength = 0.0f; }
    // The effect's value now (0 while inactive); applies its stop rules.
    float Update(float heat);

    Attrib::Gen::visuallookeffect AttribEffect;
    float StartTime = 0.0f;  // 0: inactive
    float PulseLength = 0.0f;
    bool UseWorldTime = true;
    bool StopIfHeatFalls = true;
    bool StopAfterLength = false;
};

struct VisualLookEffectTarget {
    explicit VisualLookEffectTarget(unsigned int collection);
    void SetTarget(float v);
    // Jumps to v without fading.
    void Set(float v) { Current = Target = v, StartWorldTime = 0.0f; }
    void Reset() { Set(0.0f); }
    float Update();

    Attrib::Gen::visuallookeffect AttribEffect;
    float StartWorldTime = 0.0f;  // 0: not fading
    float Current = 0.0f;
    float Target = 0.0f;
};

// The effect's curve at u in 0..1.
float VisualLookCurve(const Attrib::Gen::visuallookeffect& effect, float u);
// World and real time in seconds.
float VisualLookWorldNow();
float VisualLookRealNow();
