// The platform package's table of exit functions.
#pragma once

constexpr int SYSTEM_MAXEXITS = 64;

// Registered exit functions, null where free. Nothing runs the table.
extern void (*exitfunctions[SYSTEM_MAXEXITS])();

// Enters fn once; a function already entered, or a full table, changes nothing.
void SYSTEM_addexit(void (*fn)());
