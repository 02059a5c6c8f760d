// Float range descriptors.
#include "devlink/FloatQuantizer.h"

#include <cfloat>
#include <cstddef>
#include <cstring>

#include "core/ConsoleArith.h"
#include "core/Korb.hpp"

// Works out the step between neighbouring codes for a float range. Both Init forms end in SetUp,
// which divides the range by the highest code; one first derives the width from an accepted error,
// the other takes the width as given. An Init has to run before the getters that assert on the
// initialized flag.
FloatQuantizer::FloatQuantizer()
    : m_name{}, m_numBits(0), m_minValue(0.0f), m_maxValue(0.0f), m_maxError(0.0f), m_increment(0.0f),
      m_minValuePacked(0.0f), m_maxValuePacked(0.0f), m_isInitialized(false)
{
}

void FloatQuantizer::SetUp(const char* name, float min_value, float max_value, int num_bits)
{
    std::memcpy(m_name, name, static_cast<size_t>(bStrLen(name)) + 1);
    m_minValue = min_value;
    m_maxValue = max_value;
    m_numBits = num_bits;
    // A width of 32 keeps every code: the divisor is 2^32 - 1, never 0.
    const unsigned int codes = ShiftLeft32(1u, static_cast<unsigned int>(num_bits)) - 1u;
    // The range is divided by the highest code, so both ends have a code: 0 to 255 in 8 bits gives
    // a step of 1 and a largest error of 0.5.
    m_increment = (max_value - min_value) / static_cast<float>(codes);
    m_maxError = m_increment * 0.5f;
    // Any packed value replaces these.
    m_minValuePacked = FLT_MAX;
    m_maxValuePacked = -FLT_MAX;
    m_isInitialized = true;
}

void FloatQuantizer::Init(const char* name, float min_value, float max_value, float max_acceptable_error)
{
    bAssert(name != NULL);
    bAssert((unsigned) bStrLen(name) < sizeof(m_name));
    bAssert(min_value < max_value);
    bAssert(max_acceptable_error > 0);
    m_numBits = 0;
    const float range = max_value - min_value;
    // Halves go up; a count beyond 32 bits takes all 32.
    const float halfUnits = range / (max_acceptable_error * 2.0f) + 0.5f;
    const unsigned long long units =
        halfUnits < 4294967296.0f ? static_cast<unsigned long long>(halfUnits) : 0xFFFFFFFFull;
    // Finds the smallest width with at least units + 1 codes. A range of 10 with an accepted error
    // of 0.5 gives 10 units, so 8 codes are too few and 4 bits are taken; the step becomes 10 /
    // 15, about 0.67.
    int bits = 1;
    while (bits < 32 && (1ull << bits) < units + 1u) ++bits;
    const unsigned long long max_units = 1ull << bits;
    bAssert(max_units > 1);
    SetUp(name, min_value, max_value, bits);
}

void FloatQuantizer::Init(const char* name, float min_value, float max_value, int num_bits)
{
    bAssert(name != NULL);
    bAssert((unsigned) bStrLen(name) < sizeof(m_name));
    bAssert(min_value < max_value);
    bAssert(num_bits > 0 && num_bits <= 32);
    SetUp(name, min_value, max_value, num_bits);
}

int FloatQuantizer::GetNumBits() const
{
    bAssert(m_isInitialized);
    return m_numBits;
}

float FloatQuantizer::GetMinValue() const
{
    bAssert(m_isInitialized);
    return m_minValue;
}

float FloatQuantizer::GetMaxValue() const
{
    bAssert(m_isInitialized);
    return m_maxValue;
}

float FloatQuantizer::GetMaxError() const
{
    bAssert(m_isInitialized);
    return m_maxError;
}
