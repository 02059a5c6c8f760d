// Interim: the entry points of the player's parts that are not built yet
// (dates). Each has the least body; the part that owns it fills it.
#pragma once

class FytValue;
class QxStringC;

// Interim: the date's text.
void FytDateToString(const FytValue* date, QxStringC& out);
// A clip's parent clip, or null.
FytValue* FytCIHGetParent(const FytValue* clip);
