// The activity that runs the avoidance update a few times a second, so AI
// drivers read ready neighbour lists instead of testing every other object.
#pragma once

#include "core/Debugable.h"
#include "sim/SimActivity.h"

class AvoidableManager : public Sim::Activity, public Debugable {
public:
    static Sim::IActivity* Construct(Sim::Param param);
    explicit AvoidableManager(Sim::Param param);
    ~AvoidableManager() override;

    bool OnTask(HSIMTASK task, float dt) override;
    void OnDebugDraw();

private:
    HSIMTASK mSimulateTask = nullptr;
};
