// The smackable props' render service, started per world and stepped each frame.
// Interim: until the props' render connections are built, starting, stopping
// and stepping the service do nothing.
#pragma once

void SmackableRender_Init();
void SmackableRender_Shutdown();
void SmackableRender_Service(float dt);
