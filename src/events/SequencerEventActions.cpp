// What the sequencer events do: offer stimuli to instances (one, or every
// model's within a radius), reset instances and systems, fire tags, and
// hand trigger crossings to gameplay triggers.
#include <new>
#include "core/Korb.hpp"
#include "core/com/UCOM.h"
#include "events/EventSequencerEngine.h"
#include "events/EventSequencerSystem.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GManager.h"
#include "gameplay/GRuntimeInstance.h"
#include "sim/Sim.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITrafficAI.h"
#include "sim/interfaces/IVehicle.h"

namespace {

constexpr unsigned int kThisSystem = EventSys::ConstHash32("this");

// "this" names the system that fired the event.
EventSys::Hash32 SystemName(EventSys::Hash32 name, EventSys::Hash32 firing)
{
    return name.Value == kThisSystem ? firing : name;
}

// Fires the tag on the firing instance: on all its systems, or on the one
// that fired the event.
void FireTag(const EFireEventTag& event)
{
    EventSequencer::IEngine* engine = EventSequencer::Find(event.fEventSeqEngine);
    if (engine == nullptr)
        return;
    EventSequencer::DynamicContext context(event.fDynamicData);
    if (event.fAllSystems != 0) {
        engine->FireEventTag(event.fTag, &context);
    } else if (EventSequencer::System* system = engine->FindSystem(event.fEventSeqSystem)) {
        system->FireEventTag(event.fTag, &context);
    }
}

}  // namespace

// fDelayed 0: at once; 1: when the queue runs it; other values: never.
void EFireEventTag::OnConstruct()
{
    if (fDelayed == 0)
        FireTag(*this);
}

void EFireEventTag::OnPerform()
{
    if (fDelayed == 1)
        FireTag(*this);
}

void EProcessStimulus::OnPerform()
{
    EventSequencer::IEngine* engine = EventSequencer::Find(fEventSeqEngine);
    if (engine == nullptr)
        return;
    const EventSys::Hash32 name = SystemName(fSystemName, fEventSeqSystem);
    const EventSequencer::QueueMode mode = EventSequencer::QueueModeFromName(fQueueMode);
    if (name.Value != 0) {
        if (EventSequencer::System* system = engine->FindSystem(name)) {
            EventSys::Hash32 stimulus = fStimulus;
            system->ProcessStimulus(stimulus, Sim::GetTime(), nullptr, mode);
        }
    } else {
        engine->ProcessStimulus(fStimulus, Sim::GetTime(), nullptr, mode);
    }
}

void EProcessAreaStimulus::OnPerform()
{
    const float radiusSquared = fRadius * fRadius;
    for (IModel* model : IModel::_mTable) {
        EventSequencer::IEngine* engine = model->GetEventSequencer();
        if (engine == nullptr)
            continue;
        UMath::Matrix4 transform;
        model->GetTransform(transform);
        const float dx = transform.v3.x - fPosition.x;
        const float dy = transform.v3.y - fPosition.y;
        const float dz = transform.v3.z - fPosition.z;
        if (dx * dx + dy * dy + dz * dz < radiusSquared)
            new (EventSys::Event::Allocate(sizeof(EProcessStimulus), 0))
                EProcessStimulus(fSystemName, fStimulus, fQueueMode, engine->GetHandle(), EventSys::Hash32());
    }
}

void EResetSequencer::OnPerform()
{
    if (EventSequencer::IEngine* engine = EventSequencer::Find(fEventSeqEngine))
        engine->Reset(Sim::GetTime());
}

void EResetSystem::OnPerform()
{
    EventSequencer::IEngine* engine = EventSequencer::Find(fEventSeqEngine);
    if (engine == nullptr)
        return;
    const EventSys::Hash32 name = SystemName(fSystemName, fEventSeqSystem);
    if (name.Value == 0)
        return;
    if (EventSequencer::System* system = engine->FindSystem(name))
        system->Reset(Sim::GetTime(), system->GetActionRate(), nullptr);
}

// Traffic and cars in a cinematic do not set off gameplay triggers.
void EGTriggerInternal::OnConstruct()
{
    ISimable* simable = ISimable::FindInstance(fhSimable);
    if (simable == nullptr || UCOM::QueryInterface<ITrafficAI>(simable) != nullptr)
        return;
    if (const IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(simable);
        vehicle != nullptr && vehicle->GetDriverClass() == DRIVER_NIS)
        return;
    GRuntimeInstance* instance = GManagerBase::Get()->FindInstance(fTriggerKey);
    if (instance == nullptr)
        return;
    bAssertMsg(instance->GetType() == kGameplayObjType_Trigger, "triggerInst->GetType() == kGameplayObjType_Trigger");
    static_cast<GTrigger*>(instance)->NotifySimableTrigger(simable, fTriggerStimulus);
}
