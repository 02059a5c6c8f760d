// The replay log.
// Interim: the log is off; values pass through unrecorded.
#include "main/Joylog.h"

unsigned int Joylog::AddOrGetData(unsigned int value, int, JoylogChannel) { return value; }
