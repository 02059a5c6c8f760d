// The activity that owns the gameplay layer for one race: it starts the
// gameplay manager, race status, zone tracker, screen fades and flashes and
// the script runtime with its post office, bindings and attribute accessors,
// ticks the gameplay manager once a frame and shuts them all down at the end.
#pragma once

#include "sim/SimActivity.h"

class GameplayActivity : public Sim::Activity {
public:
    static Sim::IActivity* Construct(Sim::Param param);
    explicit GameplayActivity(Sim::Param param);
    ~GameplayActivity() override;

    bool OnTask(HSIMTASK task, float dt) override;

private:
    HSIMTASK mTask;
};
