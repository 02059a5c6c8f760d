// The main subsystem lends the platform layer the services it calls (blocking waits, resource loading,
// the replay log, the build region, the global-data flag, the allocator adaptor).
#pragma once

// Called once at start-up, before the platform starts; calling it again changes nothing.
void RegisterMainServices();
