// The front end's part of the frame's drawing: whether the packaged screens
// are drawn.
// Interim: the switch, until the front end's draw layers are built.
#pragma once

extern bool DrawFEng;
