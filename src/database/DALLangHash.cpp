// The language-hash data interface.
#include "database/DALLangHash.h"

#include <cstdio>

#include "database/DALManager.h"
#include "frontend/localization/Localization.h"

namespace {

// Asks the options interface through the manager. A failed read counts as imperial, and so does a
// stored value other than 1.
bool LangIsMetric()
{
    int units = 0;
    return gTheDALManager.GetInt(DALManager::kMetricUnits, units) && units == 1;
}

// Keys travel through the int out parameter. One above 0x7FFFFFFF, such as 0x81D35275, comes out
// negative, and GetString's cast back to unsigned restores it.
int LangLabel(unsigned int key) { return static_cast<int>(key); }

}  // namespace

bool DALLangHash::GetInt(int valueType, int& out, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    switch (valueType) {
    case 4000: out = LangLabel(LangIsMetric() ? 0x6127965Bu : 0x61279EDDu); return true;
    case 4001: out = LangLabel(0x81D35275u); return true;
    case 4002: out = LangLabel(LangIsMetric() ? 0xA33BBF05u : 0x0AB39F12u); return true;
    case 4003: out = LangLabel(LangIsMetric() ? 0x0AB39FAAu : 0x81D9E4F1u); return true;
    case 4004:
        switch (p1) {
        case 1: out = LangLabel(0x3CA2DDB6u); return true;
        case 2: case 6: case 7: case 8: case 9: out = LangLabel(0xB9544C5Cu); return true;
        // The placeholder key is written along with the false, so a caller that ignores the result
        // still holds a defined label.
        default: out = LangLabel(kNoLabel); return false;
        }
    case 4005:
        switch (p1) {
        case 1: out = LangLabel(0x43430727u); return true;
        case 2: out = LangLabel(0xC9A64EFBu); return true;
        case 3: out = LangLabel(0x443FAB5Au); return true;
        case 4: out = LangLabel(0xAC122037u); return true;
        default: out = LangLabel(kNoLabel); return false;
        }
    case 4006: return false;
    case 4007:
        switch (p1) {
        case 0: out = LangLabel(0x14B2C044u); return true;
        case 1: out = LangLabel(0x81A78F95u); return true;
        case 2: case 3: case 4: case 5: out = LangLabel(0x8861EA53u); return true;
        case 6: out = LangLabel(0x3EB1C0F1u); return true;
        // Unlike 4004 and 4005, an unlisted p1 leaves out untouched here.
        default: return false;
        }
    case 4008:
        // Metres in, feet out unless metric, with the fraction cut off: 100 gives 328.
        out = LangIsMetric() ? p1 : static_cast<int>(static_cast<float>(p1) * 3.2808399f);
        return true;
    case 4009:
        // Metres per second to km/h or mph, truncated: 9 gives 32 or 20.
        out = static_cast<int>(static_cast<float>(p1) * (LangIsMetric() ? 3.6f : 2.23699f));
        return true;
    default: return ReportInvalidValueType("DALLangHash", "GetInt", valueType);
    }
}

bool DALLangHash::GetString(int valueType, char* buffer, int bufferSize, int, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    // Leaves room for at least the terminator, which both cases below write.
    if (buffer == nullptr || bufferSize <= 0) return false;
    switch (valueType) {
    case 4000: {
        int key = 0;
        GetInt(4000, key);
        // Text longer than the buffer is cut, yet still terminated.
        std::snprintf(buffer, static_cast<size_t>(bufferSize), "%s", GetLocalizedString(static_cast<unsigned int>(key)));
        return true;
    }
    case 4010: buffer[0] = '\0'; return false;
    default: return ReportInvalidValueType("DALLangHash", "GetString", valueType);
    }
}
