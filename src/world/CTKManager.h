// The takeover road mark's manager.
// Interim: the road mark is not built; a restart enters the call log.
#pragma once

namespace CTK {
class Manager {
public:
    static Manager* instance();
    void restart();
};
}  // namespace CTK
