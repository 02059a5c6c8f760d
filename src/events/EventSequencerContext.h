// What the owner of an event-sequencer instance provides: its owner object,
// the dynamic data of the events it fires and a debug name.
#pragma once

#include "events/EventSys.h"

namespace UCOM { class IUnknown; }

namespace EventSequencer {

class System;

class IContext {
public:
    virtual UCOM::IUnknown* GetContextOwner() = 0;
    virtual bool GetDynamicData(const System* system, EventSys::DynamicData* out) = 0;
    virtual const char* GetContextDebugName(char* buffer, unsigned long size) = 0;
    virtual ~IContext() {}
};

// A context made from a copy of one dynamic data record.
class DynamicContext : public IContext {
public:
    explicit DynamicContext(const EventSys::DynamicData& data) : mData(data) {}

    UCOM::IUnknown* GetContextOwner() override { return nullptr; }
    bool GetDynamicData(const System*, EventSys::DynamicData* out) override
    {
        *out = mData;
        return true;
    }
    const char* GetContextDebugName(char*, unsigned long) override { return nullptr; }

    EventSys::DynamicData mData;
};

}  // namespace EventSequencer
