// A moment or span of one of the game's clocks, kept in OS ticks; 0 means
// unset. The main loop owns the clocks (real and world time) and the frame
// time that count-downs use; input and other services store, compare and
// print these values.
#pragma once

#include "host/os/OSTypes.h"

struct Timer {
    s64 mOSTime = 0;

    Timer() = default;
    explicit Timer(int seconds);
    // Seconds times the ticks per second, in single precision, cut toward zero.
    explicit Timer(float seconds);
    Timer& operator=(const float& seconds);
    void SetTime(float seconds);

    bool IsSet() const { return mOSTime != 0; }
    void Unset() { mOSTime = 0; }
    float GetSeconds() const;  // ticks / (bus clock / 4)

    // Counts a set timer down by the real time of the frame, stopping at 0;
    // whether it is still set afterwards.
    bool CountDown();
    // The hour (wrapping every 24), minute, second and millisecond fields.
    void GetHoursMinsSeconds(int* hours, int* minutes, int* seconds, int* milliseconds) const;
    // The race clock text of the timer (PrintToString below); a negative
    // timer is printed with its sign.
    void PrintToString(char* text, int flags) const;
};

// Flags of the clock texts.
enum {
    kClockText_Negative = 0x01,    // "-" at the front
    kClockText_Plus = 0x02,        // "+" at the front when not negative
    kClockText_AllDigits = 0x04,   // changes nothing in the text
    kClockText_KeepLength = 0x08,  // a sign that needs room grows the text instead of dropping its last character
    kClockText_Short = 0x10,       // without hours, no hundredths
    kClockText_Fixed = 0x20,       // always the 8-character layout with leading zeros
};

// A race clock in the current language's layout ("00:00:00", "00:00,00",
// "00:00.00" and their 5- and 4-character forms); `text` needs 10 bytes.
void PrintToString(char* text, int flags, int hours, int minutes, int seconds, int hundredths);
// Writes `digits` digits of value from the right, unterminated; without
// leading zeros a digit position left with nothing of the value is a space.
void IntToString2(char* text, int value, int digits, bool leadingZeros);
