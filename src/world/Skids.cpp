// Skid marks and clans (interim; see Skids.h).
#include "world/Skids.h"

#include "core/CallLog.h"

void InitClans() { CallLog::Record("InitClans"); }
void CloseClans() { CallLog::Record("CloseClans"); }
void InitSkids(int capacity) { CallLog::Record("InitSkids(%d)", capacity); }
void CloseSkids() { CallLog::Record("CloseSkids"); }
