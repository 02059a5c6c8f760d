// Describes how a float range fits into a number of bits: the step between
// adjacent codes and the largest error a value suffers.
#pragma once

class FloatQuantizer {
public:
    FloatQuantizer();

    // From the largest error a value may suffer; the code count is rounded to
    // the nearest integer, so the resulting error can exceed the accepted one.
    void Init(const char* name, float min_value, float max_value, float max_acceptable_error);
    // From a fixed bit width (1 to 32).
    void Init(const char* name, float min_value, float max_value, int num_bits);

    int GetNumBits() const;
    float GetMinValue() const;
    float GetMaxValue() const;
    float GetMaxError() const;
    float GetIncrement() const { return m_increment; }
    const char* GetName() const { return m_name; }

    char m_name[300];
    int m_numBits;
    float m_minValue;
    float m_maxValue;
    float m_maxError;
    float m_increment;
    float m_minValuePacked;  // smallest value packed so far
    float m_maxValuePacked;  // largest value packed so far
    bool m_isInitialized;

private:
    void SetUp(const char* name, float min_value, float max_value, int num_bits);
};
