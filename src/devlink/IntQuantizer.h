// Describes how an inclusive integer range fits into a number of bits.
#pragma once

class IntQuantizer {
public:
    IntQuantizer();

    // Equal ends are allowed: a one-value range takes 1 bit.
    void Init(const char* name, int min_value, int max_value);

    int GetNumBits() const;
    const char* GetName() const { return m_name; }

    char m_name[300];
    int m_numBits;
    int m_minValue;
    int m_maxValue;
    int m_minValuePacked;  // smallest value packed so far; starts above the range
    int m_maxValuePacked;  // largest value packed so far; starts below the range
    bool m_isInitialized;
};
