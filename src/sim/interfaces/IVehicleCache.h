// Owners that keep vehicles alive: the vehicle budget asks every listed cache
// before it deletes a vehicle.
#pragma once

#include "core/com/UCOM.h"
#include "core/utl/UListable.h"

class IVehicle;

enum eVehicleCacheResult {
    VCR_WANT = 0,      // this cache wants the vehicle kept
    VCR_DONTCARE = 1,
};

class IVehicleCache : public UCOM::IUnknown, public UTL::Collections::Listable<IVehicleCache, 24> {
public:
    static const char* _IName() { return "IVehicleCache"; }
    explicit IVehicleCache(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IVehicleCache() override {}

    virtual const char* GetCacheName() const = 0;
    virtual eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* requester) const = 0;
    // The vehicle is about to be deleted.
    virtual void OnRemovedVehicleCache(IVehicle* vehicle) = 0;
};
