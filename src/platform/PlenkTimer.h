// The platform package's timer service: a periodic alarm driving a counting thread.
#pragma once

#include "core/CoreTypes.h"

// Messages to the timer thread.
typedef u32 TIMERMSG;
enum : TIMERMSG {
    TIMERMSG_TICK = 0,    // one timer tick
    TIMERMSG_VBLANK = 1,  // one vertical-blank tick
    TIMERMSG_QUIT = 2,    // end the thread
};

// Ticks per second of the running service.
extern int TIMERhz;

// Starts the service at hz ticks a second (0: 100) and returns the rate;
// when it already runs, returns the current rate and changes nothing.
int TIMER_init(int hz);
// Stops the service (alarm and timer thread); nothing when not started.
void TIMER_restore();
// Timer ticks counted so far.
int TIMER_gettick();

// The timer thread: started on the first reference, ended on the last release.
void ttInit();
void ttKill();
// Posts a message to the timer thread without blocking; dropped when its queue is full.
void ttMsg(TIMERMSG msg);
