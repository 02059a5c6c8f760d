// Interim: the entry points of the player's parts that are not built yet
// (dates, errors, string objects, levels, the running script function's
// clip). Each has the least body; the part that owns it fills it.
#pragma once

class FytValue;
class QxStringC;

// Interim: the date's text.
void FytDateToString(const FytValue* date, QxStringC& out);
// Interim: an error object's message.
void FytErrorMessage(const FytValue* error, QxStringC& out);
// Interim: the string a string object holds (null until string objects exist).
FytValue* FytStringObjectGetString(const FytValue* stringObject);
// Interim: the movie on a level, or null.
FytValue* _FytGetAnimationAtLevel(int level);
// A clip's parent clip, or null.
FytValue* FytCIHGetParent(const FytValue* clip);
// Interim: the running script function's clip, or null.
FytValue* FytCurrentFunctionParentAnim();
