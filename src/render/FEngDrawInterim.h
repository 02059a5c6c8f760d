// The front end's part of the frame's drawing: whether the packaged screens
// are drawn and their draw pass.
// Interim: the switch and the pass calling the front end.
#pragma once

extern bool DrawFEng;
// The front-end draw pass.
void RenderFengToScreen();
