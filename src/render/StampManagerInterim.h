// The stamp manager: queued paint stamps drawn once a frame in the stamping view.
// Interim: the queue holds only its count and drawing empties it, until
// the stamp manager is built.
#pragma once

class eStampManager {
public:
    // Draws every queued stamp, then empties the queue.
    void RenderAll() { mNbStamp = 0; }
    int mNbStamp = 0;
};

extern eStampManager TheStampManager;
eStampManager* eGetStampManager();
void eRenderStamps();
