// The markers floating over the other players' cars when several people
// race on one console, or over team mates in a team race.
#include "ai/AICopManager.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GTeamRace.h"
#include "gameplay/GRaceStatus.h"
#include "render/View.h"
#include "render/TexturePack.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// Metres above the car when its record gives no height of its own.
constexpr float kDefaultIndicatorHeight = 2.0f;
// In a team race the viewer's own car is marked too, at 128 instead of the 255 the other cars get.
constexpr unsigned char kOwnTeamAlpha = 128;

struct Rgb {
    unsigned char r, g, b;
};
// By controller port.
constexpr Rgb kPortColours[4] = {{87, 137, 166}, {255, 96, 29}, {174, 183, 71}, {222, 186, 32}};
constexpr Rgb kTeamRed = {255, 0, 0};
constexpr Rgb kTeamBlue = {0, 0, 255};

// Compares the render port of the racer's player with the view's ID. A racer without a simable or
// a player, or a null view, gives false, so such a racer counts as someone else's car.
bool IsViewsOwnPlayer(const GRacerInfo& racer, const eView* view)
{
    const ISimable* simable = racer.GetSimable();
    const IPlayer* player = simable != nullptr ? simable->GetPlayer() : nullptr;
    return player != nullptr && view != nullptr && player->GetRenderPort() == view->ID;
}

float IndicatorHeight(ISimable* simable)
{
    const IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(simable);
    float height = kDefaultIndicatorHeight;
    // The getter's return value tells whether the record has a height. On false the default is put
    // back, whatever the call left in the variable.
    if (vehicle != nullptr && !vehicle->GetVehicleAttributes().PlayerIndicatorHeight(height))
        height = kDefaultIndicatorHeight;
    return height;
}

}  // namespace

// Sets up the marker model and the flag that GetPlayerIndicators tests before it lists anything.
// The pointer is overwritten without deleting an earlier model, so ReleaseModels has to run
// between two calls.
void GRaceStatus::InitModels()
{
    mPlayerIndicatorModel =
        new (kMemCategory_Render, "PlayerIndicatorModel", 0) eModel(bStringHash("PLAYERINDICATOR"), false);
    eSolid* solid = mPlayerIndicatorModel->Solid;
    mIsRenderingPlayerIndicators = solid != nullptr;
    if (!mIsRenderingPlayerIndicators) {
        bWarningFail("Player indicator model's solid is NULL!", KORB_FILE, __LINE__);
        return;
    }
    // The marker is drawn with the texture of its own name, tinted per racer.
    TextureInfo* texture = GetTextureInfo(bStringHash("PLAYERINDICATOR"), 0, 0);
    // Entry 0 exists only if the table is there and its count is above zero. If the texture isn't
    // found, the solid keeps the one it has.
    if (texture != nullptr && solid->NumTextureTableEntries > 0 && solid->pTextureTable != nullptr)
        solid->pTextureTable[0].pTextureInfo = texture;
}

// Clearing the flag along with the pointer keeps RenderPlayerIndicators from passing a null model
// to the view. A second call does no harm.
void GRaceStatus::ReleaseModels()
{
    delete mPlayerIndicatorModel;
    mPlayerIndicatorModel = nullptr;
    mIsRenderingPlayerIndicators = false;
}

// Writes one entry for each car to be marked in this view and returns how many. The caller's array
// needs room for kMaxRacers entries; skipped racers leave no gaps because n advances apart from i.
int GRaceStatus::GetPlayerIndicators(const eView* view, PlayerIndicator* out)
{
    if (mRaceParms != nullptr) {
        const GRaceType type = mRaceParms->GetRaceType();
        if (type == kRaceType_SpeedTrap || type == kRaceType_DriftChallenge) {
            // This is a member, so the markers stay off after this call until something such as
            // InitModels sets it again.
            mIsRenderingPlayerIndicators = false;
            return 0;
        }
    }
    if (!mIsRenderingPlayerIndicators || INIS::mInstance != nullptr) return 0;
    const bool team = IsTeamRace() && mTeamRaceStatus != nullptr;
    const int humans = GetNumHumanRacers();
    if (!team && humans <= 1) return 0;
    // Without teams just the first entries are looked at, as many as there are humans, so this
    // relies on the human racers standing ahead of the AI racers in mRacerInfo.
    int shown = team ? mRacerCount : humans;
    if (shown > kMaxRacers) shown = kMaxRacers;
    int n = 0;
    for (int i = 0; i < shown; ++i) {
        GRacerInfo& racer = mRacerInfo[i];
        ISimable* simable = racer.GetSimable();
        const bool own = IsViewsOwnPlayer(racer, view);
        if (simable == nullptr || (own && !team) || racer.IsEliminated()) continue;
        PlayerIndicator& indicator = out[n++];
        indicator.racer = &racer;
        Rgb colour = kTeamRed;
        if (team) {
            // Every car not in TEAM_TWO stays red.
            if (mTeamRaceStatus->GetWhichTeam(simable) == GTeamRace::TEAM_TWO) colour = kTeamBlue;
            indicator.alpha = own ? kOwnTeamAlpha : 255;
        } else {
            const IPlayer* player = simable->GetPlayer();
            const int port = player != nullptr ? player->GetControllerPort() : 0;
            // In C++ the remainder of a negative number is negative, so 4 is added and the
            // remainder taken again: port 5 gives 1, and port -1 gives -1, then 3.
            colour = kPortColours[((port % 4) + 4) % 4];
            indicator.alpha = 255;
        }
        indicator.red = colour.r;
        indicator.green = colour.g;
        indicator.blue = colour.b;
        indicator.position = simable->GetPosition();
        indicator.position.y += IndicatorHeight(simable);
    }
    return n;
}

void GRaceStatus::RenderPlayerIndicators(eView* view)
{
    if (view == nullptr) return;
    PlayerIndicator indicators[kMaxRacers];
    const int n = GetPlayerIndicators(view, indicators);
    for (int i = 0; i < n; ++i) {
        bMatrix4 place;
        // The three axes are left unrotated, so the marker doesn't turn with the car; just v3
        // differs from one marker to the next.
        place.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
        place.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
        place.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
        bVector3 at;
        CoordSys::SimToRender(at, bVector3(indicators[i].position.x, indicators[i].position.y, indicators[i].position.z));
        place.v3 = bVector4(at.x, at.y, at.z, 1.0f);
        // The indicator layer tints the marker's texture with this colour.
        gIndicatorColor[0] = indicators[i].red;
        gIndicatorColor[1] = indicators[i].green;
        gIndicatorColor[2] = indicators[i].blue;
        gIndicatorColor[3] = indicators[i].alpha;
        // gIndicatorColor is one global shared by all markers, so it has to be filled anew before
        // each of these calls.
        view->Render(mPlayerIndicatorModel, &place, 0, nullptr);
    }
}
