// The front end's part of the frame's drawing: whether the packaged screens
// are drawn, and the blur behind a pause.
// Interim: the switch and a count of blur requests, until the renderer's
// screen effects are built.
#pragma once

extern bool DrawFEng;
// Whether the first player's view exists with a camera.
bool FEngFirstViewHasCamera();
// Adds the full-screen front-end blur for this frame.
void AddFEBlurEffect();
extern int gFEBlurRequests;
