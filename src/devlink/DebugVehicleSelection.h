// The tweak tool's car swap: on request the player's car is replaced by the
// next car of the list of cars offered in the front end, at the same place
// and heading. The object is also the vehicle cache the new cars are made under.
#pragma once

#include "core/com/UCOM.h"
#include "core/containers/UTLVector.h"
#include "sim/interfaces/IVehicleCache.h"

// The tweak tool's request, cleared once served.
extern bool ChangePlayerVehicle;

class DebugVehicleSelection : public UCOM::Object, public IVehicleCache {
public:
    // The names of the selectable cars; the texts are the attribute database's.
    class NameList : public UTL::Vector<const char*, 4> {
    public:
        ~NameList() override { clear(); }
        const char** AllocVectorSpace(unsigned long count, unsigned long alignment) override;
        void FreeVectorSpace(const char** space, unsigned long count) override;
    };

    DebugVehicleSelection();
    ~DebugVehicleSelection() override;

    // Makes the one instance; later calls do nothing.
    static void Init();
    // Once a tick from the world service: a pending request swaps to the next car.
    static void Service();

    // Every collection of the car class whose name key is set and that the
    // front end shows, in database order.
    void InitSelectionList();
    // True when the player's car was replaced by a new car of that name.
    bool SwitchPlayerVehicle(const char* name);
    void ServiceRequest();

    const char* GetCacheName() const override { return "DebugVehicleSelection"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle*, const IVehicleCache*) const override { return VCR_DONTCARE; }
    void OnRemovedVehicleCache(IVehicle*) override {}

    unsigned int mSelectionIndex;
    NameList mSelectionList;

    static inline DebugVehicleSelection* mThis = nullptr;
};
