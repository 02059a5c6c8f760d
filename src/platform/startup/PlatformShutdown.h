// The platform's shutdown: what InitPlatform started, stopped in the reverse
// order, for the game's shutdown.
#pragma once

// The home menu, the input devices, the warning screen, the graphics, the
// disc-error task, the asynchronous files, the file system and the timer
// service go; the disc-error task's and the warning screen's statics are put
// back. The host's own devices (the drive, the video, the pads) stay, and the
// next InitPlatform takes them over as the first did.
void ShutdownPlatform();
