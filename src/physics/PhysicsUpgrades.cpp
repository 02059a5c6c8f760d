// Physics::Upgrades: part queries, packages installed on a copy of the car
// and committed only on success, presets and performance matching.
#include "physics/PhysicsUpgrades.h"

#include "attrib/Database.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "physics/PUPartNode.h"
#include "physics/PhysicsInfo.h"

#include <cmath>

namespace Physics { namespace Upgrades {

namespace {

// Builds one row of put_maps from a part name. The name has to be a string literal because the
// suffixes are joined to it by literal concatenation: "tires" gives the hashes of "tires",
// "tires_upgrades", "tires_current" and "tires_options", in the field order of PartMap.
#define PUT_MAP(type, name) \
    {type, name, Attrib::Gen::ConstHash32(name), Attrib::Gen::ConstHash32(name "_upgrades"), \
     Attrib::Gen::ConstHash32(name "_current"), Attrib::Gen::ConstHash32(name "_options")}

int ReadInt(const Attrib::Gen::pvehicle& vehicle, unsigned int key)
{
    // A missing attribute reads as 0, so a car without a part type shows up as stock with maximum
    // level 0. The type is not checked here; the key must belong to an int.
    const void* value = vehicle.GetAttributePointer(key, 0);
    return value != nullptr ? *static_cast<const int*>(value) : 0;
}

// Installs one part into the working copy of a car whose part of that type
// is still stock.
bool UpgradeInternal(Attrib::Gen::pvehicle& vehicle, Type type, const Part& part, float fraction)
{
    if (!GetPart(vehicle, type).IsDefault()) bAssertFail("GetPart(vehicle,type).IsDefault()", KORB_FILE, __LINE__);
    // A stock part at fraction 0 counts as installed without any change. Level 0 with options set
    // still goes on to the blend.
    if (part.IsDefault() && fraction <= 0.0f) return true;
    const PartMap& map = *FindPartMap(type);
    const Attrib::Attribute levels = vehicle.Get(map.upgradeKey);
    if (GetMaxLevel(vehicle, type) <= 0 || fraction > 1.0f || levels.GetType() != Attrib::TypeName::RefSpec ||
        levels.GetLength() <= 1)
        return false;
    // Picks the two collections to blend. With three entries and a fraction above 0 they are
    // entries 1 and 2; otherwise they are entries 0 and 1.
    const bool upper = levels.GetLength() == 3 && fraction > 0.0f;
    const Attrib::RefSpec low = levels.Get<Attrib::RefSpec>(upper ? 1 : 0);
    const Attrib::RefSpec high = levels.Get<Attrib::RefSpec>(upper ? 2 : 1);
    if (low.GetClassKey() == 0 || low.GetCollectionKey() == 0 || high.GetClassKey() == 0 ||
        high.GetCollectionKey() == 0)
        return false;
    PUPartNode node(low, high, fraction);
    node.SetOptions(part);
    // The node came out as the low collection itself, so there is nothing to install and the car
    // is left as it is, its level attribute included.
    if (node.GetConstCollection() == low.GetCollection()) return true;

    Attrib::Gen::pvehicle work(vehicle);
    // Attributes can be added only to a run-time collection. A car that already has one, from an
    // earlier part of the same package, keeps it.
    if (!work.IsDynamic() &&
        !work.ModifyInternal(Attrib::Gen::pvehicle::ClassKey(), work.GenerateUniqueKey("pvehicle_upgrade"), 0))
        return false;
    Attrib::RefSpec installed;
    installed.SetCollection(node.GetConstCollection());
    // The list of levels gives way to the single blended collection, while level and options are
    // recorded beside it for GetPart to read back.
    if (!work.AddAndSet(map.upgradeKey, &installed, 1) || !work.AddAndSet(map.levelKey, &part.Level, 1) ||
        !work.AddAndSet(map.optionsKey, &part.Options, 1))
        return false;
    vehicle = work;
    return true;
}

}  // namespace

// The last row's zero upgradeKey ends the search in FindPartMap, so it has to stay last.
const PartMap put_maps[PUT_MAX + 1] = {
    PUT_MAP(PUT_TIRES, "tires"),
    PUT_MAP(PUT_BRAKES, "brakes"),
    PUT_MAP(PUT_CHASSIS, "chassis"),
    PUT_MAP(PUT_TRANSMISSION, "transmission"),
    PUT_MAP(PUT_ENGINE, "engine"),
    PUT_MAP(PUT_INDUCTION, "induction"),
    PUT_MAP(PUT_NOS, "nos"),
    {PUT_MAX, nullptr, 0, 0, 0, 0},
};
#undef PUT_MAP

const float Tweak_OptionWeights[3] = {0.55f, 0.30f, 0.15f};

const PartMap* FindPartMap(Type type)
{
    for (const PartMap* map = put_maps; map->upgradeKey != 0; ++map)
        if (map->type == type) return map;
    // Reached for PUT_MAX or a value outside the enum. The functions here dereference the result
    // unchecked, so they must be given one of the seven real part types.
    return nullptr;
}

float Part::GetWeight() const
{
    float weight = 0.0f;
    for (int field = 0; field < 3; ++field) {
        // Reads one 2-bit field at a time. Options 6 is binary 00 01 10: field 0 is 2 and adds
        // 0.55, field 1 is 1 and takes off 0.30, field 2 is 0, giving 0.25. The weights add up to
        // 1, so the result lies between -1 and 1.
        switch ((Options >> (2 * field)) & 3) {
        case 0: break;
        case 1: weight -= Tweak_OptionWeights[field]; break;
        case 2: weight += Tweak_OptionWeights[field]; break;
        default: bAssertFail("0", KORB_FILE, __LINE__);
        }
    }
    return weight;
}

void Package::Default()
{
    for (Part& part : Parts) part = Part{0, 0};
}

bool Package::IsDefault() const
{
    for (const Part& part : Parts)
        if (!part.IsDefault()) return false;
    return true;
}

Part GetPart(const Attrib::Gen::pvehicle& vehicle, Type type)
{
    const PartMap& map = *FindPartMap(type);
    return Part{ReadInt(vehicle, map.levelKey), ReadInt(vehicle, map.optionsKey)};
}

int GetMaxLevel(const Attrib::Gen::pvehicle& vehicle, Type type) { return ReadInt(vehicle, FindPartMap(type)->maxKey); }

float GetPercent(const Attrib::Gen::pvehicle& vehicle, Type type)
{
    const int maximum = GetMaxLevel(vehicle, type);
    // Keeps a part type without levels from dividing by zero.
    if (maximum == 0) return 0.0f;
    const int level = GetPart(vehicle, type).Level;
    if (level == maximum) return 1.0f;
    return static_cast<float>(level) / static_cast<float>(maximum);
}

void GetPackage(const Attrib::Gen::pvehicle& vehicle, Package& package)
{
    package.Default();
    for (int type = 0; type < PUT_MAX; ++type) package.Parts[type] = GetPart(vehicle, static_cast<Type>(type));
}

void Clear(Attrib::Gen::pvehicle& vehicle)
{
    // A car that is not on a run-time collection is already stock and is left alone.
    if (vehicle.IsDynamic()) vehicle.Unmodify();
}

bool Validate(const Attrib::Gen::pvehicle& vehicle, Type type)
{
    const Part part = GetPart(vehicle, type);
    const int maximum = GetMaxLevel(vehicle, type);
    if (part.IsDefault() && maximum != 0) {
        // A stock part with levels to offer must have at least two collections to blend between,
        // as UpgradeInternal demands. The list is read from a cleared copy, so that the caller's
        // car keeps its parts.
        Attrib::Gen::pvehicle stock(vehicle);
        Clear(stock);
        if (stock.Get(FindPartMap(type)->upgradeKey).GetLength() < 2) return false;
    }
    return maximum >= part.Level;
}

bool Validate(const Attrib::Gen::pvehicle& vehicle)
{
    for (int type = 0; type < PUT_MAX; ++type)
        if (!Validate(vehicle, static_cast<Type>(type))) return false;
    return true;
}

bool SetPackage(Attrib::Gen::pvehicle& vehicle, const Package& package)
{
    Attrib::Gen::pvehicle work(vehicle);
    // The package replaces whatever was installed instead of adding to it, and UpgradeInternal
    // asserts that each part type is still stock. A default package therefore just returns the car
    // to stock.
    Clear(work);
    if (!Validate(work)) return false;
    if (!package.IsDefault()) {
        for (int t = 0; t < PUT_MAX; ++t) {
            const Type type = static_cast<Type>(t);
            const Part& part = package.Parts[t];
            if (part.IsDefault()) continue;
            const int maximum = GetMaxLevel(work, type);
            if (part.Level > maximum) return false;
            // The level's share of the maximum sets the blend: level 2 of 4 gives 0.5.
            const float fraction =
                maximum > 0 ? static_cast<float>(part.Level) / static_cast<float>(maximum) : 0.0f;
            if (!UpgradeInternal(work, type, part, fraction)) return false;
        }
        if (!Validate(work)) return false;
    }
    // The caller's car is assigned only here, after each part went in and the result validated.
    vehicle = work;
    return true;
}

bool SetMaximum(Attrib::Gen::pvehicle& vehicle)
{
    Package package;
    package.Default();
    // Options stay 0, and a part type with maximum 0 stays default, so SetPackage skips it.
    for (int type = 0; type < PUT_MAX; ++type) package.Parts[type].Level = GetMaxLevel(vehicle, static_cast<Type>(type));
    return SetPackage(vehicle, package);
}

bool ApplyPreset(Attrib::Gen::pvehicle& vehicle, const Attrib::Gen::presetride& preset)
{
    if (!vehicle.IsValid() || !preset.IsValid()) return false;
    Package package;
    package.Default();
    for (int t = 0; t < PUT_MAX; ++t) {
        const Type type = static_cast<Type>(t);
        const int maximum = GetMaxLevel(vehicle, type);
        if (maximum <= 0) continue;
        // The key that leads to a list of collections in a car holds a plain int level in a
        // preset. A part the preset does not mention stays stock.
        const Attrib::Attribute level = preset.Get(FindPartMap(type)->upgradeKey);
        if (!level.IsValid()) continue;
        if (!(level.GetType() == Attrib::TypeName::Int))
            bAssertFail("level.GetType() == Attrib::TypeName::Int", KORB_FILE, __LINE__);
        const int wanted = level.Get<int>(0);
        package.Parts[t].Level = wanted < maximum ? wanted : maximum;
    }
    return SetPackage(vehicle, package);
}

bool MatchPerformance(Attrib::Gen::pvehicle& vehicle, const Info::Performance& target)
{
    Attrib::Gen::pvehicle work(vehicle);
    // Both reference performances and the installs below start from the stock car.
    Clear(work);
    Info::Performance stock, maximum;
    if (!Info::GetStockPerformance(work, stock) || !Info::GetMaximumPerformance(work, maximum)) return false;
    // Places each target figure between the car's stock and maximum figures, to serve as an
    // upgrade fraction.
    const float top = UMath::Ramp(target.TopSpeed, stock.TopSpeed, maximum.TopSpeed);
    const float handling = UMath::Ramp(target.Handling, stock.Handling, maximum.Handling);
    const float acceleration = UMath::Ramp(target.Acceleration, stock.Acceleration, maximum.Acceleration);
    float fractions[PUT_MAX];
    fractions[PUT_INDUCTION] = fractions[PUT_NOS] = acceleration;
    // Parts that serve two figures take the mean: acceleration 0.8 and top speed 0.4 give the
    // engine 0.6.
    fractions[PUT_TRANSMISSION] = fractions[PUT_ENGINE] = (acceleration + top) * 0.5f;
    fractions[PUT_BRAKES] = handling;
    fractions[PUT_TIRES] = fractions[PUT_CHASSIS] = (handling + top) * 0.5f;
    for (int t = 0; t < PUT_MAX; ++t) {
        const Type type = static_cast<Type>(t);
        const float fraction = UMath::Clamp(fractions[t], 0.0f, 1.0f);
        const int maximum = GetMaxLevel(work, type);
        if (fraction <= 0.0f || maximum <= 0) continue;
        // The recorded level is rounded up while the blend keeps the exact fraction: 0.6 of 4
        // levels is 2.4, recorded as level 3 but blended at 0.6. A fraction above 0 thus never
        // records level 0.
        const Part part{static_cast<int>(std::ceil(fraction * static_cast<float>(maximum))), 0};
        if (!UpgradeInternal(work, type, part, fraction)) return false;
    }
    vehicle = work;
    return true;
}

void Flush()
{
    if (Attrib::Database::sThis != nullptr) Attrib::Database::sThis->CollectGarbage();
}

}}  // namespace Physics::Upgrades
