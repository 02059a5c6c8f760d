// Gathering the world map's items from the race as it stands when the map
// opens: the player's car, the police that have engaged and the roadblocks.
// See MapItem.h and WorldMap.h.
#include "menus/worldmap/WorldMap.h"

#include <new>

#include "ai/AIRoadBlock.h"
#include "core/com/UCOM.h"
#include "core/math/bAngle.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "menus/hud/Minimap.h"
#include "physics/VehicleClass.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IVehicle.h"

namespace {
// Turns the player's car, engaged police and roadblocks into map items. Each one's world position
// and direction pass through ConvertPos and ConvertRot, are paired with an icon found in the
// package, and are appended to TheMapItems. ConvertPos reads MapTopLeft and MapSize, so both must
// be set before items are added. An object whose icon is missing gets no item.
constexpr unsigned int kViewConeHash = 0x21390E47u;
constexpr unsigned int kHeliIconHash = 0xE26BE422u;  // "HELICOPTER_ICON_GROUP"

// The item comes from the front-end memory category and belongs to TheMapItems once appended;
// ClearItems disposes of it there.
template <class Item, class... Args>
Item* NewMapItem(const char* tag, Args&&... args)
{
    void* mem = operator new(sizeof(Item), kMemCategory_FE, tag, 0);
    return new (mem) Item(args...);
}
}  // namespace

// Works in place: a normalized x of 0.25 with MapSize.x 400 and MapTopLeft.x 100 becomes 200.
void WorldMap::ConvertPos(bVector2& v) const
{
    ConvertWorldSpaceToNormalizedSpace(v.x, v.y);
    v = bVector2(v.x * MapSize.x + MapTopLeft.x, v.y * MapSize.y + MapTopLeft.y);
}

// The factor is 360 / 65536, so an angle of 16384 becomes 90 degrees. The result replaces d.x, and
// d.y keeps its old value.
void WorldMap::ConvertRot(bVector2& d) { d.x = static_cast<float>(bATan(d.y, d.x)) * 0.0054931640625f; }

void WorldMap::AddPlayerCar()
{
    FEObject* icon = FindMapObject("PLAYERCARINDICATOR");
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    if (icon == nullptr || player == nullptr || player->GetSimable() == nullptr) return;
    bVector2 pos(0.0f, 0.0f), dir(0.0f, 0.0f);
    GetVehicleVectors(&pos, &dir, player->GetSimable());
    ConvertPos(pos);
    ConvertRot(dir);
    FE::Object::SetColor(icon, kMapPlayerCarColour);
    TheMapItems.AddTail(NewMapItem<MapItem>("MapItem", WMIT_PLAYER_CAR, icon, pos, dir.x, 0ul, static_cast<GIcon*>(nullptr)));
}

// Returns the next unused car icon number: from 0, two engaged cars take MMICON_COPCAR_0 and
// MMICON_COPCAR_1 and the result is 2. Helicopters use no number.
int WorldMap::AddCops(int firstIndex)
{
    int index = firstIndex;
    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_AICOPS)) {
        if (vehicle == nullptr || !vehicle->IsActive()) continue;
        IPursuitAI* pursuit = UCOM::QueryInterface<IPursuitAI>(vehicle);
        bVector2 pos(0.0f, 0.0f), dir(0.0f, 0.0f);
        GetVehicleVectors(&pos, &dir, vehicle->GetSimable());
        ConvertPos(pos);
        ConvertRot(dir);
        if (pursuit == nullptr || !pursuit->WasWithinEngagementRadius()) continue;
        if (vehicle->GetVehicleClass() == VehicleClass::CHOPPER) {
            FEImage* cone = FEObjectAs<FEImage>(FindMapObject(kViewConeHash, nullptr), FE_Image);
            FEObject* icon = FindMapObject(kHeliIconHash, "HELICOPTER_ICON_GROUP");
            if (icon == nullptr) continue;
            TheMapItems.AddTail(NewMapItem<HeliItem>("HeliItem", cone, icon, pos, dir.x, 0ul));
        } else {
            char name[32];
            // The number advances before the icon is looked up, so a missing icon still uses it
            // up.
            FE::String::SNPrintf(name, sizeof(name), "MMICON_COPCAR_%d", index++);
            FEObject* icon = FindMapObject(FE::String::HashString("%s", name), name);
            if (icon == nullptr) continue;
            TheMapItems.AddTail(NewMapItem<CopItem>("CopItem", icon, pos, dir.x, 0ul, WMIT_COP_CAR));
        }
    }
    return index;
}

void WorldMap::AddRoadBlocks()
{
    int index = 0;
    for (AIRoadBlock* roadBlock : AIRoadBlock::_mTable) {
        // Counted before the null test, so an icon number matches its table position: with entry 0
        // null, entry 1 still uses MMICON_ROADBLOCK_1.
        const int number = index++;
        if (roadBlock == nullptr) continue;
        const UMath::Vector3& c = roadBlock->mRoadBlockCentre;
        const UMath::Vector3& d = roadBlock->mRoadBlockDir;
        // Map x is world z and map y is negated world x; the direction needs the same swap to
        // agree with the position.
        bVector2 pos(c.z, -c.x), dir(d.z, -d.x);
        ConvertPos(pos);
        ConvertRot(dir);
        char name[32];
        FE::String::SNPrintf(name, sizeof(name), "MMICON_ROADBLOCK_%d", number);
        FEObject* icon = FindMapObject(FE::String::HashString("%s", name), name);
        if (icon == nullptr) continue;
        TheMapItems.AddTail(NewMapItem<MapItem>("MapItem", WMIT_ROADBLOCK, icon, pos, dir.x, 0ul, static_cast<GIcon*>(nullptr)));
    }
}
