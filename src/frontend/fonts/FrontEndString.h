// A text of the vector UI as its font draws it: the characters and how they
// are laid out (the same format bits and flags as a packaged screen's String).
#pragma once

#include "frontend/localization/WideString.h"

struct FrontEndString {
    WideString string;
    unsigned long Format = 0;
    long Leading = 0;
    unsigned long MaxWidth = 0;
    unsigned long Flags = 0;
};
