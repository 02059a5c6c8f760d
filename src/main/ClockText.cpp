// Race clocks as text, in the separators of the current language.
#include <cstring>

#include "core/Timer.h"
#include "frontend/localization/Languages.h"

namespace {

// Turns a time into clock text by copying a template with the language's separators and
// overwriting its digits at fixed positions. Timer::PrintToString splits its time into fields and
// passes them to the free PrintToString, which picks the template by the largest field that is not
// zero, then makes room for a sign, shortens the text and writes the sign, in that order. The
// caller's buffer needs up to 10 bytes: eight characters, a shifted-in sign and the terminator.
struct ClockTemplates {
    const char* full;   // hours or minutes first
    const char* mid;    // seconds first
    const char* small;  // hundredths only
};

ClockTemplates TemplatesOf(eLanguages language)
{
    switch (language) {
    case eLANGUAGE_GERMAN:
    case eLANGUAGE_ITALIAN:
    case eLANGUAGE_DUTCH: return {"00:00,00", "00,00", "0,00"};
    case eLANGUAGE_FRENCH:
    case eLANGUAGE_FRENCH_EUROPE:
    case eLANGUAGE_SPANISH: return {"00:00.00", "00.00", "0.00"};
    default: return {"00:00:00", "00:00", "0:00"};
    }
}

}  // namespace

void IntToString2(char* text, int value, int digits, bool leadingZeros)
{
    for (int i = digits - 1; i >= 0; --i) {
        const int digit = value % 10;
        // Once the remaining value is below ten, a zero digit becomes a space: 5 gives " 5", 10
        // gives "10", and 0 gives two spaces. No terminator is written; the template supplies it.
        text[i] = (!leadingZeros && digit == 0 && value < 10) ? ' ' : static_cast<char>('0' + digit);
        value /= 10;
    }
}

void PrintToString(char* text, int flags, int hours, int minutes, int seconds, int hundredths)
{
    const eLanguages language = GetCurrentLanguage();
    const ClockTemplates templates = TemplatesOf(language);
    const bool firstZeros = language == eLANGUAGE_DUTCH;
    int first;  // the first field, which decides the room a sign needs
    bool small = false;
    if ((flags & kClockText_Fixed) || hours != 0 || minutes != 0) {
        // The fixed layout always has leading zeros; the compact one only for Dutch.
        std::strcpy(text, templates.full);
        // Three fields fit, so with hours present the hundredths are left out.
        const bool withHours = hours != 0;
        first = withHours ? hours : minutes;
        IntToString2(text, first, 2, firstZeros || (flags & kClockText_Fixed));
        IntToString2(text + 3, withHours ? minutes : seconds, 2, true);
        IntToString2(text + 6, withHours ? seconds : hundredths, 2, true);
    } else if (seconds != 0) {
        std::strcpy(text, templates.mid);
        first = seconds;
        IntToString2(text, seconds, 2, firstZeros);
        IntToString2(text + 3, hundredths, 2, true);
    } else {
        std::strcpy(text, templates.small);
        first = 0;
        small = true;
        IntToString2(text + 2, hundredths, 2, true);
    }

    const bool signed_ = (flags & (kClockText_Negative | kClockText_Plus)) != 0;
    // Below ten, the first character is a space or a leading zero that the sign may overwrite.
    // Otherwise the text moves right by one, losing its last digit unless kClockText_KeepLength is
    // set: "12:34" becomes "-12:3", or "-12:34" with the flag.
    if (signed_ && (small || first >= 10)) {
        int length = static_cast<int>(std::strlen(text));
        if (!(flags & kClockText_KeepLength)) text[--length] = '\0';
        std::memmove(text + 1, text, static_cast<size_t>(length) + 1);
    }
    // Cuts the last separator and its two digits, so an unsigned "12:34:56" becomes "12:34".
    if (hours == 0 && (flags & kClockText_Short)) {
        const int length = static_cast<int>(std::strlen(text));
        if (length >= 3) text[length - 3] = '\0';
    }
    // Minus wins when both sign flags are set, as happens when a caller asks for a plus and the
    // time is negative.
    if (flags & kClockText_Negative) {
        text[0] = '-';
    } else if (flags & kClockText_Plus) {
        text[0] = '+';
    }
}

void Timer::PrintToString(char* text, int flags) const
{
    // An unset timer prints as zero, still following the caller's flags.
    if (!IsSet()) {
        ::PrintToString(text, flags, 0, 0, 0, 0);
        return;
    }
    // The fields are split from the absolute value, so none of them is negative; the sign travels
    // in the flags.
    Timer magnitude;
    magnitude.mOSTime = mOSTime < 0 ? -mOSTime : mOSTime;
    int hours, minutes, seconds, milliseconds;
    magnitude.GetHoursMinsSeconds(&hours, &minutes, &seconds, &milliseconds);
    if (mOSTime < 0) flags |= kClockText_Negative;
    ::PrintToString(text, flags, hours, minutes, seconds, milliseconds / 10);
}
