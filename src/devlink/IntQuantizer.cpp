// Integer range descriptors.
#include "devlink/IntQuantizer.h"

#include <cstddef>
#include <cstring>

#include "core/Korb.hpp"

IntQuantizer::IntQuantizer()
    : m_name{}, m_numBits(0), m_minValue(0), m_maxValue(0), m_minValuePacked(0), m_maxValuePacked(0),
      m_isInitialized(false)
{
}

void IntQuantizer::Init(const char* name, int min_value, int max_value)
{
    bAssert(name != NULL);
    bAssert((unsigned) bStrLen(name) < sizeof(m_name));
    bAssert(min_value <= max_value);
    std::memcpy(m_name, name, static_cast<size_t>(bStrLen(name)) + 1);
    m_minValue = min_value;
    m_maxValue = max_value;
    // The count of values, in 64 bits so that the widest range cannot wrap.
    const unsigned long long values = static_cast<unsigned long long>(static_cast<long long>(max_value) - min_value) + 1u;
    int bits = 1;
    while ((1ull << bits) < values) ++bits;
    m_numBits = bits;
    // Outside the range on purpose (wrapping at the int limits, as the code
    // values themselves would), so that any packed value replaces them.
    m_minValuePacked = static_cast<int>(static_cast<unsigned int>(max_value) + 1u);
    m_maxValuePacked = static_cast<int>(static_cast<unsigned int>(min_value) - 1u);
    m_isInitialized = true;
}

int IntQuantizer::GetNumBits() const
{
    bAssert(m_isInitialized);
    return m_numBits;
}
