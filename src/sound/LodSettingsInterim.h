// The car sounds' level-of-detail settings.
// Interim: the settings are not built yet; entering the world reads none.
#pragma once

class LodSettings {
public:
    void EnterWorld() {}
};
