// Timed look effects.
#include "render/VisualLookEffect.h"

#include "core/spline/UMathSpline.h"
#include "main/TimeManager.h"

// Drives two kinds of timed value from attribute curves. Both keep a start time in which 0 means
// idle, and work out the elapsed time afresh at each Update, so no step is accumulated. Trigger or
// SetTarget starts the clock, and Update reads the curve and clears the start time when the run is
// over.
float VisualLookWorldNow() { return TimeManager::WorldTimer.GetSeconds(); }
float VisualLookRealNow() { return TimeManager::RealTimer.GetSeconds(); }

float VisualLookCurve(const Attrib::Gen::visuallookeffect& effect, float u)
{
    // The spline code takes its control values as a matrix, so the curve attribute must have the
    // layout of a bMatrix4.
    return UMath::GetValueFromSpline(u, *reinterpret_cast<const bMatrix4*>(&effect.Curve()));
}

VisualLookEffect::VisualLookEffect(unsigned int collection) : AttribEffect(collection, 0) {}

void VisualLookEffect::Trigger(float length, bool useWorldTime, bool stopIfHeatFalls, bool stopAfterLength)
{
    if (length == 0.0f) length = AttribEffect.Length();
    // Returning here leaves a pulse that is already running untouched.
    if (length == 0.0f) return;
    StartTime = useWorldTime ? VisualLookWorldNow() : VisualLookRealNow();
    PulseLength = length;
    UseWorldTime = useWorldTime;
    StopIfHeatFalls = stopIfHeatFalls;
    StopAfterLength = stopAfterLength;
}

float VisualLookEffect::Update(float heat)
{
    if (StartTime == 0.0f) return 0.0f;
    const float t = (UseWorldTime ? VisualLookWorldNow() : VisualLookRealNow()) - StartTime;
    // The stop rules take effect after this update: its value is still given.
    if (StopIfHeatFalls && heat < AttribEffect.HeatThreshold()) StartTime = 0.0f;
    if (StopAfterLength && t >= PulseLength) StartTime = 0.0f;
    float value;
    if (t <= 0.0f) {
        value = VisualLookCurve(AttribEffect, 0.0f);
    } else if (t >= PulseLength) {
        // Without a stop rule the effect stays active and holds the curve's end value.
        value = VisualLookCurve(AttribEffect, 1.0f);
    } else {
        value = VisualLookCurve(AttribEffect, t / PulseLength);
    }
    return AttribEffect.Scale() * value;
}

VisualLookEffectTarget::VisualLookEffectTarget(unsigned int collection) : AttribEffect(collection, 0) {}

void VisualLookEffectTarget::SetTarget(float v)
{
    // Repeating the same target does not restart a running fade.
    if (v == Target) return;
    Target = v;
    StartWorldTime = VisualLookWorldNow();
}

float VisualLookEffectTarget::Update()
{
    if (StartWorldTime == 0.0f) return Current;
    const float length = AttribEffect.Length();
    const float e = VisualLookWorldNow() - StartWorldTime;
    // A length of 0 or less has no fade to run (its fraction would be 0 / 0):
    // the value arrives at once.
    if (length <= 0.0f || e > length) {
        Current = Target;
        StartWorldTime = 0.0f;
    } else if (e >= 0.0f) {
        float u = e / length;
        // A falling value runs the curve backwards: 0.5 s into a 2 s fade, u goes from 0.25 to
        // 0.75.
        if (Current > Target) u = 1.0f - u;
        Current = VisualLookCurve(AttribEffect, u);
    }
    return Current;
}
