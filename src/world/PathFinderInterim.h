// The road path finder the navigators ask for paths.
// Interim: the path finder is not built yet; no instance exists, so no
// navigator has a request pending.
#pragma once

class WRoadNav;

class PathFinder {
public:
    static inline PathFinder* pInstance = nullptr;
    // Drops every request of the navigator.
    void Cancel(WRoadNav* nav) { (void)nav; }
};
