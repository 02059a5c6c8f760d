// The actions of the simulation frame chain: frame begin, each tick, each
// schedule's task event and frame end, all carried by event queue 1.
#include <new>

#include "events/generated/EventClasses.h"
#include "sim/Sim.h"
#include "sim/SimInternal.h"

namespace {

template <typename E, typename... Args>
void Post(int queue, Args... args)
{
    new (EventSys::Event::Allocate(sizeof(E), queue)) E(args...);
}

}  // namespace

void ESimFrameBegin::OnPerform()
{
    if (fFrame.LastFrame > 0.0f) Post<EAnimUpdate>(0, fFrame.LastFrame);
    Sim::Internal::BeginFrame(fFrame);
}

void ESimTick::OnConstruct()
{
    if (!(fFrame.Stage < fFrame.NumStages)) bAssertFail("fFrame.Stage<fFrame.NumStages", "ESimTick", 19);
    if (!(fFrame.NumStages > 0)) bAssertFail("fFrame.NumStages>0", "ESimTick", 20);
}

void ESimTick::OnPerform()
{
    if (!Sim::Exists()) {
        Post<ESimFrameEnd>(1, fFrame);
        return;
    }
    Sim::Internal::Frame frame = fFrame;
    // Tick posts this step's task events before the next tick is posted, so
    // they all run first.
    const float step = Sim::Internal::Tick(frame);
    frame.ElapsedSim += step;
    frame.ElapsedReal += Sim::Internal::kStep;
    frame.Stage += 1;
    if (frame.Stage < frame.NumStages)
        Post<ESimTick>(1, frame);
    else
        Post<ESimFrameEnd>(1, frame);
}

void ESimTask::OnPerform()
{
    if (Sim::Exists() && Sim::GetState() == Sim::STATE_ACTIVE)
        Sim::Internal::RunTasks(fSchedule, fFixedStep, fVariableStep);
}

void ESimFrameEnd::OnPerform()
{
    if (!Sim::Exists()) return;
    if (fFrame.ElapsedSim > 0.0f && Sim::GetState() == Sim::STATE_ACTIVE) {
        Post<EWorldUpdate>(0, fFrame.ElapsedSim);
        Post<ESoundUpdate>(0, fFrame.ElapsedSim);
        Post<ERenderUpdate>(0, fFrame.ElapsedSim);
    }
    if (fFrame.ElapsedReal > 0.0f) Post<ECameraUpdate>(0, fFrame.ElapsedReal);
    Sim::Internal::EndFrame(fFrame);
}
