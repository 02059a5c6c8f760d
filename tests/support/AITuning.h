// AI tuning for the tests, written with the vault writer: AI profiles (the
// 100-byte skill layout) including "afterrace", the aivehicle and pidvalues
// records of the test car, the car-reset and pursuit-escalation "default"
// collections and the pursuit levels, support and heat-band records they
// refer to.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "attrib/AttribHash.h"
#include "lib/VaultWriter.h"

namespace AITuning {

// The classes these records belong to; a vault adds them before its collections.
inline constexpr const char* kClasses[] = {"aiprofile",         "aivehicle",     "pidvalues",      "carreset",
                                           "pursuitescalation", "pursuitlevels", "pursuitsupport", "collisionreactions",
                                           "heatlevels",        "aidraft"};
inline void AddClasses(VaultWriter::VaultBuilder& vault)
{
    for (const char* c : kClasses) vault.AddClass(c);
}

// A database source text (the demo disc's attributes) with these classes
// added to its class list where it lacks them.
inline std::string WithClasses(std::string text)
{
    const size_t classes = text.find('[', text.find("\"classes\""));
    if (classes == std::string::npos) return text;
    const size_t end = text.find(']', classes);
    std::string added;
    for (const char* c : kClasses) {
        const std::string quoted = std::string("\"") + c + "\"";
        const size_t at = text.find(quoted, classes);
        if (at == std::string::npos || at > end) added += quoted + ", ";
    }
    text.insert(classes + 1, added);
    return text;
}

// One skill level for every skill of a profile (0 weak .. 1 strong); the
// integer skill gets the level rounded up, so a profile at any level above 0
// may fire one boost at a time.
inline VaultWriter::CollectionBuilder* AddProfile(VaultWriter::VaultBuilder& vault, const std::string& name,
                                                  float skill)
{
    VaultWriter::CollectionBuilder* p = vault.AddCollection("aiprofile", name);
    for (const char* field :
         {"TrafficAvoidanceSkill", "StartUpBoostSkill", "SpeedSkill", "SideRamSkill", "SideRamDelay", "ShortcutSkill",
          "PickUpUsageDelay", "PickUpGatherSkill", "OvertakeBlockSkill", "OvertakeBlockIntervals",
          "OvertakeBlockDuration", "NosRamSkill", "MinimumCapacityToBoost", "GearChangingSkill", "FinalBoostDistance",
          "EngineBlowSkill", "EndOfRaceBoostDistance", "DriftSkill", "DraftSkill", "BoostSkill",
          "AIBoostBonusForDrifting"})
        p->SetFloat(field, skill);
    p->SetInt("SimultaneousBoosts", skill > 0.0f ? 1 : 0);
    // Rivalries last 5 s; a repeated one always may start on a hard ram.
    p->SetFloat("RivalryDuration", 5.0f);
    p->SetFloat("RivalryMinRamImpulse", 1000.0f);
    p->SetFloat("RivalryRamChance", 0.5f);
    p->SetFloat("RivalryDamageFactor", 1.0f);
    p->SetFloat("RivalryRepeatBonus", 2.0f);
    p->SetFloat("RivalryTipoffChance", 0.5f);
    return p;
}

// The profiles: "afterrace" and one weak, one middling and one strong racer,
// each with its racer profile number; the demo disc carries the same ones.
struct Profile {
    std::string name;
    float skill;
    int number;
};
inline const std::vector<Profile>& Profiles()
{
    static const std::vector<Profile> profiles = {
        {"afterrace", 0.5f, 24}, {"slowneutral", 0.2f, 1}, {"mediumneutral", 0.5f, 7}, {"fastneutral", 0.9f, 13}};
    return profiles;
}

// Heat per second lost by the racer of each ranking; eight racers at most.
inline const std::vector<float>& DecreasingRate()
{
    static const std::vector<float> rate = {0.01f, 0.015f, 0.02f, 0.025f, 0.03f, 0.035f, 0.04f, 0.045f};
    return rate;
}
// The demo disc's attribute source carries the same pursuit escalation (levels and their cops,
// heat bands, rates): tests that load both see one table whichever is found.
constexpr int kPursuitLevels = 3;
// Each level's entry heat and heat hold time (s).
inline constexpr float kEntryHeat[kPursuitLevels] = {0.0f, 0.3f, 0.6f};
inline constexpr float kHeatHoldTime[kPursuitLevels] = {1.0f, 2.0f, 3.0f};
// What the chasing cops run at each level: siren state (-1 off), light bar,
// and the far and near sight ranges (m; a negative far range means the usual).
inline constexpr signed char kSirenState[kPursuitLevels] = {-1, 0, 2};
inline constexpr bool kLightsOn[kPursuitLevels] = {false, true, true};
inline constexpr float kSightRangeFar[kPursuitLevels] = {-1.0f, 120.0f, 200.0f};
inline constexpr float kSightRangeNear[kPursuitLevels] = {0.0f, 30.0f, 60.0f};
// The police car models each level sends, with their counts.
struct LevelCops {
    const char* type;
    unsigned int count;
};
inline const std::vector<std::vector<LevelCops>>& Cops()
{
    static const std::vector<std::vector<LevelCops>> cops = {
        {{"copmidsize", 1}},
        {{"copmidsize", 2}, {"mcopstallion2010", 1}},
        {{"mcopstallion2010", 2}, {"mcoprally", 1}, {"copheli", 1}}};
    return cops;
}
// Police cars per whole unit of heat (0..4).
constexpr int kHeatBands = 5;
inline constexpr int kBandCops[kHeatBands] = {1, 2, 3, 4, 5};
constexpr float kMinHeatForPlayer = 0.25f;
constexpr float kHeatPenaltySmackable = 0.1f;

// The draft tuning: drafting while the bottle is under half full, behind a
// car doing 30 mph or more; and the reactions of a stunned car.
constexpr float kDraftNosThreshold = 0.5f;
constexpr float kDraftMinTargetMph = 30.0f;
constexpr float kDraftSkillCheckCap = 1.0f;
constexpr float kDraftRetryDelay = 2.0f;
// The stunned car's reactions are stored under this key.
constexpr unsigned int kStunnedCarReactions = 0xce2d1cc5u;
inline void AddDraftAndStun(VaultWriter::VaultBuilder& vault)
{
    VaultWriter::CollectionBuilder* draft = vault.AddCollection("aidraft", "default");
    draft->SetFloat("NOS_THRESHOLD", kDraftNosThreshold);
    draft->SetFloat("MIN_TARGET_SPEED", kDraftMinTargetMph);
    draft->SetFloat("FOLLOW_DISTANCE", 5.0f);
    draft->SetFloat("SKILL_CHECK_DELAY", kDraftSkillCheckCap);
    draft->SetFloat("RETRY_DELAY", kDraftRetryDelay);
    vault.AddCollection("collisionreactions", kStunnedCarReactions);
}

// The demo car's AI tuning ("demo_coupe" on the demo disc) is the same: the
// racer keeps to four fifths of the car's top speed, so that from the end of
// a long straight it can still brake into a tight bend.
constexpr float kTopSpeedMultiplier = 0.8f;

// Every record above; `carReset` leaves out the car-reset "default" for a
// vault loaded beside one that has it.
inline void Add(VaultWriter::VaultBuilder& vault, const std::string& car, bool carReset = true)
{
    for (const Profile& p : Profiles()) AddProfile(vault, p.name, p.skill)->SetInt("AIProfile", p.number);

    // Collision reactions: "ai_default" unless the goal has its own; the
    // empty goal pushes with "ai_nudge".
    for (const char* reactions : {"ai_default", "ai_nudge", "ai_stop"}) vault.AddCollection("collisionreactions", reactions);
    VaultWriter::CollectionBuilder* ai = vault.AddCollection("aivehicle", car);
    ai->SetRefSpec("DefaultCollisionReactions", "collisionreactions", "ai_default");
    const struct {
        const char *goal, *reactions;
    } perGoal[] = {{"AIGoalStopShort", "ai_stop"}, {"AIGoalNone", "ai_nudge"}};
    for (unsigned int i = 0; i < 2; ++i) {
        const unsigned int words[4] = {Attrib::StringHash32(perGoal[i].goal), Attrib::StringHash32("collisionreactions"),
                                       Attrib::StringHash32(perGoal[i].reactions), 0};
        VaultWriter::Element record;
        record.bytes.assign(reinterpret_cast<const uint8_t*>(words), reinterpret_cast<const uint8_t*>(words) + 16);
        ai->Set("PlayerCollisions", i, record);
    }
    ai->SetFloat("TopSpeedMultiplier", kTopSpeedMultiplier);
    ai->SetFloat("MaxAISpeed", 250.0f);
    ai->SetFloat("AccelerationMultiplier", 1.0f);

    VaultWriter::CollectionBuilder* pid = vault.AddCollection("pidvalues", car);
    const std::vector<std::pair<const char*, float>> pidValues = {
        {"TuningThreshold", 0.1f}, {"KpMin", 1.0f},          {"KiMin", 0.0f},           {"KdMin", 0.05f},
        {"KpMax", 2.0f},           {"KiMax", 0.1f},          {"KdMax", 0.2f},           {"PAdaptationGain", 0.5f},
        {"IAdaptationGain", 0.1f}, {"DAdaptationGain", 0.1f}};
    for (const auto& [field, value] : pidValues) pid->SetFloat(field, value);

    if (carReset) {
        VaultWriter::CollectionBuilder* reset = vault.AddCollection("carreset", "default");
        reset->SetFloat("RESET_INVULNERABLE_TIME", 2.0f);
        reset->SetFloat("STUCK_SPEED", 5.0f);
        reset->SetFloat("STUCK_RESET_SPEED", 20.0f);
        reset->SetFloat("WALL_HIT_SPEED", 30.0f);
        reset->SetFloat("WALL_HIT_FORCE", 1000.0f);
        reset->SetFloat("WALL_HIT_TIME", 1.0f);
    }

    for (int level = 0; level < kPursuitLevels; ++level) {
        const std::string name = "level" + std::to_string(level);
        VaultWriter::CollectionBuilder* record = vault.AddCollection("pursuitlevels", name);
        record->SetFloat("EntryHeat", kEntryHeat[level]);
        record->SetFloat("HeatHoldTime", kHeatHoldTime[level]);
        VaultWriter::Element siren, lights;
        siren.bytes = {static_cast<uint8_t>(kSirenState[level])};
        lights.bytes = {static_cast<uint8_t>(kLightsOn[level])};
        record->Set("SirenState", 0, siren);
        record->Set("LightsOn", 0, lights);
        record->SetFloat("SightRangeFar", kSightRangeFar[level]);
        record->SetFloat("SightRangeNear", kSightRangeNear[level]);
        for (unsigned int i = 0; i < Cops()[level].size(); ++i)
            record->Set("cops", i, VaultWriter::NamedCount(Cops()[level][i].type, Cops()[level][i].count));
        vault.AddCollection("pursuitsupport", name);
    }
    for (int band = 0; band < kHeatBands; ++band)
        vault.AddCollection("heatlevels", "band" + std::to_string(band))->SetInt("NumCops", kBandCops[band]);
    VaultWriter::CollectionBuilder* escalation = vault.AddCollection("pursuitescalation", "default");
    for (int level = 0; level < kPursuitLevels; ++level) {
        const std::string name = "level" + std::to_string(level);
        escalation->SetRefSpec("threattable", "pursuitlevels", name, level);
        escalation->SetRefSpec("supporttable", "pursuitsupport", name, level);
    }
    for (unsigned int i = 0; i < DecreasingRate().size(); ++i)
        escalation->SetFloat("decreasingrate", DecreasingRate()[i], i);
    for (int band = 0; band < kHeatBands; ++band)
        escalation->SetRefSpec("heattable", "heatlevels", "band" + std::to_string(band), band);
    escalation->SetFloat("MinHeatForPlayer", kMinHeatForPlayer);
    escalation->SetFloat("HeatPenaltySmackable", kHeatPenaltySmackable);

    AddDraftAndStun(vault);
}

// The demo car's traction variables, alike in every traction mode: full
// tyre grip front and rear, the assists left to their usual percentages
// and no drift downforce.
inline constexpr const char* kTractionModes[] = {"Normal",  "PowerslideInit", "Powersliding",          "Spinout",
                                                 "Busted", "WallCollisionAssist", "WallCollisionDumbDrift"};
constexpr unsigned int kTractionVars = 6;
inline constexpr float kDemoTraction[kTractionVars] = {1.0f, 1.0f, -1.0f, -1.0f, -1.0f, 0.0f};

// A vault of the AI test car `name`: a car of class "CAR" with the demo
// disc's tuning (every part record of "demo_coupe"), the vehicle body
// "RigidBody", the box collision shape, and its own AI tuning.
inline std::vector<uint8_t> CarPack(const char* vaultName, const char* name)
{
    VaultWriter::VaultBuilder vault(vaultName);
    vault.AddClass("pvehicle");
    AddClasses(vault);
    Add(vault, name, false);
    VaultWriter::CollectionBuilder* car = vault.AddCollection("pvehicle", name);
    car->SetStringKey("VehicleName", name);
    car->SetStringKey("MODEL", "MKESTREL8");
    car->SetUInt("CollisionKey", Attrib::StringHash32("carbox"));
    car->SetFloat("Mass", 1400.0f);
    // The solid box's moments of inertia as they stand: without a scale the
    // body has none about any axis and never turns.
    const float unit[3] = {1.0f, 1.0f, 1.0f};
    VaultWriter::Element tensorScale;
    tensorScale.bytes.resize(sizeof(unit));
    std::memcpy(tensorScale.bytes.data(), unit, sizeof(unit));
    car->Set("TENSOR_SCALE", 0, tensorScale);
    // Stronger than a motor can rumble: the player's driver clamps it.
    car->SetFloat("LaneChangeRumble", 1.5f);
    car->SetFloat("LaneChangeRumbleTime", 0.25f);
    car->SetUInt("VehicleClass", Attrib::StringHash32("CAR"));
    car->SetStringKey("BEHAVIOR_MECHANIC_RIGIDBODY", "RigidBody");
    for (const char* cls : {"chassis", "tires", "brakes", "engine", "transmission", "induction", "nos", "powerslide",
                            "damagespecs", "rigidbodyspecs"})
        car->SetRefSpec(cls, cls, "demo_coupe");
    // The handling tables of "demo_coupe" itself: without them every
    // traction variable reads 0 and the tyres give no sideways grip at all.
    for (const char* mode : kTractionModes)
        for (const char* table : {"TractionMode_", "TractionModeAI_"})
            for (unsigned int i = 0; i < kTractionVars; ++i)
                car->SetFloat(std::string(table) + mode, kDemoTraction[i], i);
    car->SetRefSpec("aivehicle", "aivehicle", name);
    car->SetRefSpec("pidvalues", "pidvalues", name);
    vault.AddClass("stylepoints");
    vault.AddCollection("stylepoints", name)->SetFloat("WrongWay", 2.0f);
    return VaultWriter::BuildVaultPack({&vault});
}

}  // namespace AITuning
