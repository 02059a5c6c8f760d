// PidError: the error bookkeeping of a PID controller, over running averages.
#pragma once

#include "core/tune/Average.h"

class PidError {
public:
    PidError(int timeSlots, int derivativeSlots, float frequency);

    void Record(float error, float dt, bool noDerivative, bool noIntegral);
    float GetErrorIntegral() const;
    void ResetIntegral(float v);
    void ResetDerivative(float v);
    // Resets the integral and the derivative; the step times are kept.
    void Reset(float v);

    Average aTimes;
    Average aIntegral;
    Average aDerivative;
    float fFrequency;
    float fCurrentError;
    float fPreviousError;
};
