// Time-window averages: the mean of the samples recorded within the last few seconds.
#pragma once

#include "core/tune/Average.h"
#include "core/umath/UMathTypes.h"

class AverageWindow : public Average {
public:
    // window seconds at rate samples a second decide the slot count.
    AverageWindow(float window, float rate);
    ~AverageWindow() override;

    void Record(float value, float time);
    void Reset(float v);

    float fTimeWindow;     // seconds
    int iOldestValue;      // slot where the expiry scan resumes
    float* pTimeData;      // one time stamp per slot
    unsigned int AllocSize;  // nSlots * 4
};

// Three time-window averages, one per component.
class AverageWindowVector3 {
public:
    AverageWindowVector3(float window, float rate) : x(window, rate), y(window, rate), z(window, rate) {}

    void Record(const UMath::Vector3& v, float time);
    void Record(const bVector3& v, float time);
    UMath::Vector3 GetValue() const;
    UMath::Vector3 GetLastRecordedValue() const;

    AverageWindow x;
    AverageWindow y;
    AverageWindow z;
};
