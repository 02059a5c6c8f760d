// Where a line of text may break (Japanese rules included) and the few
// character codes the fonts draw as others.
#pragma once

// Whether a line may break after `ch` when `next` follows.
bool CanBreak(unsigned short ch, unsigned short next);
// Codes from 0xFF80 keep their low byte; then 0x99 is the trade mark, 0x9C
// the oe ligature and 0xA0 a plain space.
unsigned short ConvertCharacter(unsigned short ch);

extern const unsigned short DONT_BREAK_AFTER[];
extern const unsigned short DONT_BREAK_BEFORE[];
extern const unsigned short DONT_BREAK_BEFORE_JAPANESE[];
