// The tweak tool's car swap.
#include "devlink/DebugVehicleSelection.h"

#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/com/UCOMFactory.h"
#include "core/hash/UCrc32.h"
#include "core/memory/MemoryOperators.h"
#include "physics/PVehicle.h"
#include "sim/SimTypes.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"

// A global flag is polled by ServiceRequest; when set, a wrapping index steps through car names
// gathered once, at construction, from the attribute database. The vehicle factory then builds the
// chosen car from the old one's transform. Init has to run before Service has an effect. The list
// holds pointers to the names, not copies of them.
bool ChangePlayerVehicle = false;

namespace {
constexpr unsigned int kReservedNames = 32;
// The car record's flag byte: offered in the front end.
const unsigned int kFEVisibleKey = Attrib::StringHash32("FEVisible");

// A record without the attribute counts as hidden, just like one whose byte is 0.
bool IsShownInFrontEnd(const Attrib::Gen::pvehicle& vehicle)
{
    const void* flag = vehicle.GetAttributePointer(kFEVisibleKey, 0);
    return flag != nullptr && *static_cast<const unsigned char*>(flag) != 0;
}
}  // namespace

const char** DebugVehicleSelection::NameList::AllocVectorSpace(unsigned long count, unsigned long)
{
    return static_cast<const char**>(
        operator new[](count * sizeof(const char*), kMemCategory_Debug, "DebugVehicleSelection list", 0));
}

void DebugVehicleSelection::NameList::FreeVectorSpace(const char** space, unsigned long)
{
    // Matches the array new in AllocVectorSpace; only the pointer array is released, not the texts
    // it points to.
    operator delete[](static_cast<void*>(space));
}

DebugVehicleSelection::DebugVehicleSelection() : UCOM::Object(1), IVehicleCache(this), mSelectionIndex(0)
{
    mSelectionList.reserve(kReservedNames);
    InitSelectionList();
}

DebugVehicleSelection::~DebugVehicleSelection() { mSelectionList.clear(); }

void DebugVehicleSelection::InitSelectionList()
{
    Attrib::Class* cars = Attrib::Database::sThis != nullptr
                              ? Attrib::Database::sThis->GetClass(Attrib::Gen::pvehicle::ClassKey())
                              : nullptr;
    // Without the database or the class the list stays empty, and ServiceRequest then only clears
    // the request.
    if (cars == nullptr) return;
    mSelectionList.reserve(cars->GetNumCollections());
    // Key 0 marks the end of the walk.
    for (unsigned int key = cars->GetFirstCollection(); key != 0; key = cars->GetNextCollection(key)) {
        const Attrib::Gen::pvehicle vehicle(cars->GetCollection(key), 0);
        const Attrib::StringKey& name = vehicle.VehicleName();
        if (name.GetHash32() == UCrc32::kNull.GetValue() || !IsShownInFrontEnd(vehicle)) continue;
        if (name.GetString() != nullptr) mSelectionList.push_back(name.GetString());
    }
}

void DebugVehicleSelection::Init()
{
    if (mThis != nullptr) return;
    mThis = new (kMemCategory_Debug, "DebugVehicleSelection", 0) DebugVehicleSelection();
}

void DebugVehicleSelection::Service()
{
    if (mThis != nullptr) mThis->ServiceRequest();
}

void DebugVehicleSelection::ServiceRequest()
{
    if (!ChangePlayerVehicle) return;
    if (mSelectionList.size() != 0) {
        // The size test above keeps this modulo from dividing by zero. The index moves before it
        // is used: with three names, successive requests pick 1, 2, 0. With a single name it stays
        // 0 and the same car is built again.
        mSelectionIndex = (mSelectionIndex + 1) % mSelectionList.size();
        SwitchPlayerVehicle(mSelectionList[mSelectionIndex]);
    }
    // Cleared even when the swap failed, so one request makes one attempt.
    ChangePlayerVehicle = false;
    bRefreshTweaker();
}

bool DebugVehicleSelection::SwitchPlayerVehicle(const char* name)
{
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    ISimable* old = player != nullptr ? player->GetSimable() : nullptr;
    if (old == nullptr) return false;
    UMath::Matrix4 transform;
    old->GetTransform(transform);
    // The third row of the transform serves as the heading and the fourth as the position.
    const UMath::Vector3 direction{transform.v2.x, transform.v2.y, transform.v2.z};
    const UMath::Vector3 position{transform.v3.x, transform.v3.y, transform.v3.z};
    VehicleParams params(this, DRIVER_HUMAN, Attrib::StringToKey(name), direction, position,
                         VehicleParams::kPlaceOnGround);
    ISimable* created =
        UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("PVehicle"), Sim::Param::Of(params));
    if (created == nullptr) return false;  // the old car stays
    // The new car takes over the player before the old one is killed, and nothing is killed until
    // the new one exists.
    created->Attach(player);
    old->Kill();
    return true;
}
