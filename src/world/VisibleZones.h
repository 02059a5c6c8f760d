// Visible zones of scenery culling, set up when a race starts or the visible
// sections change.
// Interim: scenery culling is not built; each call enters the call log.
#pragma once

void InitVisibleZones();
void CloseVisibleZones();
