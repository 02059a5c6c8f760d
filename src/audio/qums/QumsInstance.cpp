// A module instance: made when the module's class is instantiated, bound to
// the registry through the binding states at the head of its data, and
// unbound and freed by its destroy component or its bank's removal.
#include "audio/qums/QumsInstance.h"

#include <cstring>

#include "audio/qums/QumsSamplePlayer.h"

namespace Snd9 {

using namespace QumsDef;
using qv::audio::core::System;

namespace {

// Creates, binds and destroys module instances, all under the system lock. Creation copies the
// module's template, links the copy into the module's list, subscribes its binding states to the
// class and registry, and finally adds it to the running list. From then on the small callbacks
// only store values or set flags inside those states, for the components to pick up. Destruction
// walks the same states to unsubscribe them, releases players and control classes, and frees the
// memory last.
void SNDQUMSI_SetClassDestructor(Trel::Class*, void* data)
{
    static_cast<ClassDestructorState*>(data)->triggered = 1;
}

void SNDQUMSI_SetGlobalVariable(void* value, void* data)
{
    // Copies 4 bytes unconditionally, so value must point to a valid word.
    std::memcpy(&static_cast<GlobalVariableState*>(data)->globalValue, value, 4);
}

void SNDQUMSI_SetClassData(void* values, void* data)
{
    auto* s = static_cast<ClassDataState*>(data);
    // Without values the outputs keep what they held, at first the template's defaults. Otherwise
    // the source must supply at least numOutputs words.
    if (values) std::memcpy(s->values, values, 4u * s->numOutputs);
}

void TrelFunctionCallback(void* values, void* data)
{
    auto* s = static_cast<FunctionState*>(data);
    if (values) std::memcpy(s->values, values, 4u * s->numParameters);
    // Set after the copy, so the flag never announces parameters that haven't arrived yet.
    s->triggered = 1;
}

// Walks the binding states in their fixed order, from the first state.
template <typename Fn>
void ForEachBinding(const Module* m, uint8_t* states, Fn&& fn)
{
    // Creation and destruction both rely on this walk, so the order must match the template. With
    // a destructor, 2 globals, class data of 3 outputs and a function, the states lie at instance
    // offsets 24, 44, 72, 100 and 132.
    uint8_t* s = states;
    if (m->classDestructorPresent) {
        fn(COMPONENT_CLASSDESTRUCTOR, s);
        s += sizeof(ClassDestructorState);
    }
    for (uint32_t i = 0; i < m->numGlobals; ++i, s += sizeof(GlobalVariableState)) fn(COMPONENT_GLOBALVARIABLE, s);
    if (m->classDataPresent) {
        fn(COMPONENT_CLASSDATA, s);
        // The size is read after fn has run, so fn must leave numOutputs alone; the same goes for
        // numParameters below.
        s += kClassDataStateHead + 4u * reinterpret_cast<ClassDataState*>(s)->numOutputs;
    }
    for (uint32_t i = 0; i < m->numFunctions; ++i) {
        fn(COMPONENT_FUNCTION, s);
        s += kFunctionStateHead + 4u * reinterpret_cast<FunctionState*>(s)->numParameters;
    }
}

}  // namespace

// The last argument is the client data of the module's constructor client, the Module itself.
// Failure is silent: at the instance limit or without memory, the class simply gets no instance of
// this module.
void SNDQUMSI_CreateModuleInstanceInterpret(Trel::Class* cls, void*, void* module)
{
    auto* m = static_cast<Module*>(module);
    System* system = System::spInstance;
    system->Lock();
    if (m->curinstances >= m->maxinstances) {
        system->Unlock();
        return;
    }
    auto* inst = static_cast<MODULEINSTANCE*>(system->New2Alloc("QUMS Module Instance", uint32_t(m->datasize), 16, nullptr, 0));
    if (!inst) {
        system->Unlock();
        return;
    }
    // Must come before any write to the instance, because the copy also covers the head and the
    // destroy state.
    std::memcpy(inst, m->Template(), uint32_t(m->datasize));
    auto* d = At<DESTROYSTATE>(inst, uint32_t(m->destroydataoffset));
    d->pModule = m;
    d->pModuleInstance = inst;
    d->pClass = cls;
    inst->ln.pprev = nullptr;
    // The new instance becomes the head of the module's list; the old head, if there is one, gets
    // it as its predecessor.
    inst->ln.pnext = m->moduleInstance ? &m->moduleInstance->ln : nullptr;
    if (m->moduleInstance) m->moduleInstance->ln.pprev = &inst->ln;
    m->moduleInstance = inst;
    inst->timerclient.pclientfn = m->Code();
    inst->timerclient.pclientdata = At<void>(inst, kFirstStateOffset);
    ForEachBinding(m, At<uint8_t>(inst, kFirstStateOffset), [&](uint8_t type, uint8_t* s) {
        switch (type) {
            case COMPONENT_CLASSDESTRUCTOR: {
                auto* b = reinterpret_cast<ClassDestructorState*>(s);
                // The client record lives inside the instance, so the registry refers to instance
                // memory until it is unsubscribed. Function and data are filled in before
                // subscribing, so a callback finds a valid target.
                b->client.pClientFunc = &SNDQUMSI_SetClassDestructor;
                b->client.pClientData = b;
                cls->SubscribeDestructorFast(&b->client);
                break;
            }
            case COMPONENT_GLOBALVARIABLE: {
                auto* b = reinterpret_cast<GlobalVariableState*>(s);
                b->client.pClientFunc = &SNDQUMSI_SetGlobalVariable;
                b->client.pClientData = b;
                Trel::GlobalVariable::SubscribeFast(&b->globalVariableHandle, &b->client);
                break;
            }
            case COMPONENT_CLASSDATA: {
                auto* b = reinterpret_cast<ClassDataState*>(s);
                b->client.pClientFunc = &SNDQUMSI_SetClassData;
                b->client.pClientData = b;
                cls->SubscribeMemberDataFast(&b->client);
                break;
            }
            // Only function states get here, as the walk passes just four types.
            default: {
                auto* b = reinterpret_cast<FunctionState*>(s);
                b->client.pClientFunc = &TrelFunctionCallback;
                b->client.pClientData = b;
                Trel::Function::SubscribeFast(&b->functionHandle, &b->client);
                break;
            }
        }
    });
    ++m->curinstances;
    // Queued only now, when the states are bound and the code pointer is set.
    sndqums.timerclientInterpret.Push(&inst->timerclient.ln);
    system->Unlock();
}

void QumsDestroyInstance(Module* m, MODULEINSTANCE* inst)
{
    System* system = System::spInstance;
    system->Lock();
    // An instance without a predecessor is the head, so the module's list pointer has to move on
    // instead.
    if (inst->ln.pprev) inst->ln.pprev->pnext = inst->ln.pnext;
    else m->moduleInstance = reinterpret_cast<MODULEINSTANCE*>(inst->ln.pnext);
    if (inst->ln.pnext) inst->ln.pnext->pprev = inst->ln.pprev;
    sndqums.timerclientInterpret.Remove(&inst->timerclient.ln);
    // Fetched while the instance still exists; the class is needed to undo the destructor and
    // member data subscriptions.
    Trel::Class* cls = At<DESTROYSTATE>(inst, uint32_t(m->destroydataoffset))->pClass;
    // Each client must be unsubscribed before the memory is freed, or the registry would call into
    // a dead instance.
    ForEachBinding(m, At<uint8_t>(inst, kFirstStateOffset), [&](uint8_t type, uint8_t* s) {
        switch (type) {
            case COMPONENT_CLASSDESTRUCTOR:
                cls->UnsubscribeDestructorFast(&reinterpret_cast<ClassDestructorState*>(s)->client);
                break;
            case COMPONENT_GLOBALVARIABLE: {
                auto* b = reinterpret_cast<GlobalVariableState*>(s);
                Trel::GlobalVariable::UnsubscribeFast(&b->globalVariableHandle, &b->client);
                break;
            }
            case COMPONENT_CLASSDATA:
                cls->UnsubscribeMemberDataFast(&reinterpret_cast<ClassDataState*>(s)->client);
                break;
            default: {
                auto* b = reinterpret_cast<FunctionState*>(s);
                Trel::Function::UnsubscribeFast(&b->functionHandle, &b->client);
                break;
            }
        }
    });
    for (uint32_t p = 0; p < m->numPlayers; ++p) {
        auto* player = At<PLAYERSTATE>(inst, m->StateOffsets()[p]);
        // Null if the player never started or has already ended.
        if (player->pSamplePlayer) player->pSamplePlayer->Release();
        player->pSamplePlayer = nullptr;
    }
    for (uint32_t c = 0; c < m->numClassControllers; ++c) {
        // Controller offsets follow the player offsets: with 2 players, controller 0 uses entry 2.
        auto* cc = At<ControlClassState>(inst, m->StateOffsets()[m->numPlayers + c]);
        if (cc->pClass) cc->pClass->ReleaseFast();
        cc->pClass = nullptr;
    }
    // Makes room under maxinstances for another instance.
    --m->curinstances;
    system->New2Free(inst, nullptr);
    system->Unlock();
}

}  // namespace Snd9
