// PID controllers whose gains tune themselves while driving: one gain adapts
// per time slice, following the rule chosen at construction.
#pragma once

#include "core/tune/AverageWindow.h"
#include "core/tune/PidError.h"

enum ePIDTerm { eP_TERM = 0, eI_TERM = 1, eD_TERM = 2 };

enum eAdaptationRule {
    eMIT_RULE = 0,
    eNORMALIZED_MIT_RULE = 1,
    eSIGN_ERROR_RULE = 2,
    eSIGN_DATA_RULE = 3,
    eSIGN_SIGN_RULE = 4,
    eLYAPUNOV_RULE = 5,
};

class AdaptivePIDControllerBase {
public:
    AdaptivePIDControllerBase(eAdaptationRule rule, float window);
    virtual ~AdaptivePIDControllerBase();
    AdaptivePIDControllerBase(const AdaptivePIDControllerBase&) = delete;
    AdaptivePIDControllerBase& operator=(const AdaptivePIDControllerBase&) = delete;

    virtual float GetTerm(ePIDTerm term) const = 0;

    void SetCoefficientClamp(ePIDTerm term, float min, float max);
    float GetClampedTerm(ePIDTerm term) const;
    // Kp * P + Ki * I + Kd * D over the clamped terms.
    float GetOutput() const;
    // One adaptation step at simulation time `now` (seconds).
    void UpdateBase(float error, float dt, float x, float now);
    float GetNewCoefficientDerivative(ePIDTerm term, float error, float x) const;
    // How the model error moves with a coefficient, from its derivative
    // average d; never a division by zero.
    float GetSensitivityDerivative(float d) const;
    static float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

    float TermClamp[3][2];
    eAdaptationRule AdaptationRule;
    float TimeSlice;
    float CoefficientClamp[3][2];
    float TuningThreshold[3];
    float AdaptationGain[3];
    float Alpha;
    float Coefficient[3];
    AverageWindow* pCoefficientDerivative[3];
    float ModelError;
    AverageWindow ModelErrorDerivative;
};

// Its terms are set by its owner.
class AdaptivePIDControllerComplicated : public AdaptivePIDControllerBase {
public:
    AdaptivePIDControllerComplicated(eAdaptationRule rule, float window);
    float GetTerm(ePIDTerm term) const override;
    // Adapts to the model error b - a.
    void Update(float a, float b, float dt, float x, float now) { UpdateBase(b - a, dt, x, now); }

    float CurrentTermValue[3] = {};
};

// Its terms come from its own error tracker.
class AdaptivePIDControllerSimple : public AdaptivePIDControllerBase {
public:
    AdaptivePIDControllerSimple(eAdaptationRule rule, float window, int timeSlots, int derivativeSlots);
    float GetTerm(ePIDTerm term) const override;

    PidError PIDController;
};
