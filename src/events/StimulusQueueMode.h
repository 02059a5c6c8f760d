// How a stimulus sent by data or scripts may queue behind a running
// transition, and the reading of the mode name a data-built event carries.
#pragma once

#include "events/EventSysHash.h"

namespace EventSequencer {

enum QueueMode { QUEUE_DISABLE = 0, QUEUE_SHALLOW = 1, QUEUE_ALLOW = 2, QUEUE_FLUSH = 3, QUEUE_ABORT = 4 };

// The mode named by the key of "QUEUE_ALLOW", "QUEUE_SHALLOW", ... ; 0 is
// QUEUE_ALLOW. A key naming no mode comes from bad data: it is reported and
// read as QUEUE_ALLOW, so a data error never stops the game.
QueueMode QueueModeFromName(EventSys::Hash32 name);

}  // namespace EventSequencer
