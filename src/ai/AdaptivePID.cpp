// Adaptive PID controllers.
#include "ai/AdaptivePID.h"

#include <algorithm>
#include <cmath>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"

// Tunes three PID gains while they are in use. UpdateBase picks one term per time slice, asks the
// chosen rule how fast its gain should change, moves the gain within its clamps, and records the
// rates, which later steps read as averages. Subclasses supply the terms, and GetOutput weighs
// them with the gains.
AdaptivePIDControllerBase::AdaptivePIDControllerBase(eAdaptationRule rule, float window)
    : AdaptationRule(rule), TimeSlice(0.2f), Alpha(1.0f), ModelError(0.0f), ModelErrorDerivative(window, 45.0f)
{
    // The gains start at 0, so GetOutput returns 0 until adaptation or the owner changes one.
    for (int t = 0; t < 3; ++t) {
        pCoefficientDerivative[t] = new (kMemCategory_AI, "AverageWindow", 0) AverageWindow(window, 45.0f);
        CoefficientClamp[t][0] = 0.0f;
        CoefficientClamp[t][1] = 1.0f;
        TermClamp[t][0] = -99999.0f;
        TermClamp[t][1] = 99999.0f;
        TuningThreshold[t] = 0.01f;
        AdaptationGain[t] = 0.00005f;
        Coefficient[t] = 0.0f;
    }
}

AdaptivePIDControllerBase::~AdaptivePIDControllerBase()
{
    for (AverageWindow* w : pCoefficientDerivative) delete w;
}

void AdaptivePIDControllerBase::SetCoefficientClamp(ePIDTerm term, float min, float max)
{
    CoefficientClamp[term][0] = min;
    CoefficientClamp[term][1] = max;
}

float AdaptivePIDControllerBase::GetClampedTerm(ePIDTerm term) const
{
    return std::clamp(GetTerm(term), TermClamp[term][0], TermClamp[term][1]);
}

float AdaptivePIDControllerBase::GetOutput() const
{
    return Coefficient[eP_TERM] * GetClampedTerm(eP_TERM) + Coefficient[eI_TERM] * GetClampedTerm(eI_TERM) +
           Coefficient[eD_TERM] * GetClampedTerm(eD_TERM);
}

void AdaptivePIDControllerBase::UpdateBase(float error, float dt, float x, float now)
{
    // One gain adapts per time slice, cycling P, I, D.
    const int k = static_cast<int>(now / TimeSlice) % 3;
    // With the 0.2 s slice, now = 0.5 gives 2.5, cut to 2, the D term; now = 0.7 gives 3, which
    // wraps to 0, the P term.
    const ePIDTerm term = static_cast<ePIDTerm>(k);
    float d = 0.0f;
    // While a term is close to zero its gain stays put and a rate of 0 is recorded.
    if (std::fabs(GetTerm(term)) >= TuningThreshold[k]) {
        d = GetNewCoefficientDerivative(term, error, x);
        Coefficient[k] = std::clamp(Coefficient[k] + d * dt, CoefficientClamp[k][0], CoefficientClamp[k][1]);
    }
    for (int t = 0; t < 3; ++t) pCoefficientDerivative[t]->Record(t == k ? d : 0.0f, now);
    // Needs the previous ModelError, so the new error is stored only afterwards. The 0.001 floor
    // keeps a zero dt from dividing by zero.
    ModelErrorDerivative.Record((error - ModelError) / std::max(dt, 0.001f), now);
    ModelError = error;
}

float AdaptivePIDControllerBase::GetNewCoefficientDerivative(ePIDTerm term, float error, float x) const
{
    const float g = AdaptationGain[term];
    const float s = GetSensitivityDerivative(pCoefficientDerivative[term]->fAverage);
    switch (AdaptationRule) {
    case eMIT_RULE:
        return -g * error * s;
    case eNORMALIZED_MIT_RULE:
        bAssertMsg(Alpha > 0.0f, "Alpha > 0.0f");
        // The divisor tames large sensitivities: with Alpha = 1, s = 1 scales the step by 0.5, and
        // s = 1000 by about 0.001 instead of 1000.
        return -g * error * s / (Alpha + s * s);
    case eSIGN_ERROR_RULE:
        return -g * Sign(error) * s;
    case eSIGN_DATA_RULE:
        return -g * error * Sign(s);
    case eSIGN_SIGN_RULE:
        return -g * Sign(error) * Sign(s);
    case eLYAPUNOV_RULE:
        return -g * x * error;
    }
    return 0.0f;
}

float AdaptivePIDControllerBase::GetSensitivityDerivative(float d) const
{
    const float m = ModelErrorDerivative.fAverage;
    // A tiny d would blow up the ratio, so below the limit only the sign of m is used, or 0 when m
    // is small too. Otherwise m = 2 and d = 0.001 give 2000, cut to 1000.
    if (std::fabs(d) > 0.000000001f) return std::clamp(m / d, -1000.0f, 1000.0f);
    if (std::fabs(m) <= 0.001f) return 0.0f;
    return m > 0.0f ? 1.0f : -1.0f;
}

AdaptivePIDControllerComplicated::AdaptivePIDControllerComplicated(eAdaptationRule rule, float window)
    : AdaptivePIDControllerBase(rule, window)
{
}

float AdaptivePIDControllerComplicated::GetTerm(ePIDTerm term) const
{
    return term >= eP_TERM && term <= eD_TERM ? CurrentTermValue[term] : 0.0f;
}

AdaptivePIDControllerSimple::AdaptivePIDControllerSimple(eAdaptationRule rule, float window, int timeSlots,
                                                         int derivativeSlots)
    : AdaptivePIDControllerBase(rule, window), PIDController(timeSlots, derivativeSlots, 30.0f)
{
}

// Reads the tracker's state, which UpdateBase does not feed; errors have to be recorded in
// PIDController separately.
float AdaptivePIDControllerSimple::GetTerm(ePIDTerm term) const
{
    switch (term) {
    case eP_TERM:
        return PIDController.fCurrentError;
    case eI_TERM:
        return PIDController.GetErrorIntegral();
    case eD_TERM:
        return PIDController.aDerivative.fAverage;
    }
    return 0.0f;
}
