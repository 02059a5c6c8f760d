// The world trigger manager: tests bodies against the registered triggers
// once per simulation step and fires their events.
// Interim: there are no rigid bodies to test yet; Update only counts itself.
#pragma once

class WTriggerManager {
public:
    static inline WTriggerManager* fgTriggerManager = nullptr;  // null when none

    // Interim: a fresh manager replaces the one there is (the collision
    // assets call it once per world and delete it at shutdown).
    static void Init();

    void Update(float dt);

    bool fSilencableEnabled = true;
    int fProcessingStimulus = 0;  // 1 entering, 2 exiting
    unsigned short fIterCount = 0;
    int fUpdates = 0;
};
