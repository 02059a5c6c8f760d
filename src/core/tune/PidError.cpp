// PidError: the error bookkeeping of a PID controller.
#include "core/tune/PidError.h"

PidError::PidError(int timeSlots, int derivativeSlots, float frequency)
    : aTimes(timeSlots), aIntegral(timeSlots), aDerivative(derivativeSlots), fFrequency(frequency),
      fCurrentError(0.0f), fPreviousError(0.0f)
{
}

void PidError::Record(float error, float dt, bool noDerivative, bool noIntegral)
{
    // Taken before fCurrentError is overwritten. An error going from 2 to 4 over dt 0.5 gives an
    // integral of 0.5 * (2 + 1) = 1.5 and a derivative of 4.
    float prev = fCurrentError;
    fPreviousError = prev;
    fCurrentError = error;
    float diff = error - prev;
    // The trapezoid over the step.
    float integral = noIntegral ? 0.0f : dt * (prev + diff / 2.0f);
    // A suppressed term is still recorded as 0, so its ring keeps advancing; otherwise dt must not
    // be 0.
    float derivative = noDerivative ? 0.0f : diff / dt;
    aTimes.Record(dt);
    aIntegral.Record(integral);
    aDerivative.Record(derivative);
}

float PidError::GetErrorIntegral() const
{
    if (aIntegral.nSamples == 0) return 0.0f;
    // Scales the sum by nominal over actual step rate: at frequency 60, 30 samples over 0.5 s give
    // factor 1, over 1 s 0.5.
    return aIntegral.fTotal * static_cast<float>(aIntegral.nSamples) / (fFrequency * aTimes.fTotal);
}

void PidError::ResetIntegral(float v)
{
    fCurrentError = 0.0f;
    fPreviousError = v;
    aIntegral.Reset(v);
}

void PidError::ResetDerivative(float v)
{
    fCurrentError = 0.0f;
    fPreviousError = v;
    aDerivative.Reset(v);
}

void PidError::Reset(float v)
{
    ResetIntegral(v);
    ResetDerivative(v);
}
