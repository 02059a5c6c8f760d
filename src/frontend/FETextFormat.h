// Formats a language text with arguments, never through the C library: the
// texts come from data and the arguments may come from scripts. Only these
// conversions exist: %s (a text argument), %d (an integer), %$d (a cash
// amount: "$" then the integer) and %% (a percent sign). Any other
// conversion, a missing argument or a kind that does not match makes the
// whole result empty; arguments the text does not use are left out, so a
// text may ignore its parameter.
#pragma once

struct FETextArg {
    enum Kind { kText, kInteger };
    Kind mKind;
    const char* mText;
    int mInteger;

    static FETextArg Text(const char* text) { return {kText, text != nullptr ? text : "", 0}; }
    static FETextArg Integer(int value) { return {kInteger, nullptr, value}; }
};

// Writes at most size - 1 characters and a terminating zero (the result is cut
// to fit); returns false, leaving out empty, when the text asks for a
// conversion it may not have or an argument that is missing or of another kind.
bool FEFormatText(char* out, int size, const char* format, const FETextArg* args, int numArgs);
