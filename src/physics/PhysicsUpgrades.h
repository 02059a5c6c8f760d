// Physics::Upgrades: performance parts installed into a car's tuning as
// run-time collections blended between the part's level collections.
#pragma once

namespace Attrib { namespace Gen {
class presetride;
class pvehicle;
}}  // namespace Attrib::Gen

namespace Physics {

namespace Info {
struct Performance;
}

namespace Upgrades {

enum Type {
    PUT_TIRES = 0,
    PUT_BRAKES = 1,
    PUT_CHASSIS = 2,
    PUT_TRANSMISSION = 3,
    PUT_ENGINE = 4,
    PUT_INDUCTION = 5,
    PUT_NOS = 6,
    PUT_MAX = 7,
};

// One installed part: Level 0 is stock; Options holds three 2-bit fields
// (bits 0-1, 2-3, 4-5), each 0 none, 1 negative, 2 positive.
struct Part {
    int Level;
    int Options;
    bool IsDefault() const { return Level == 0 && Options == 0; }
    float GetWeight() const;
};

struct Package {
    Part Parts[PUT_MAX];
    void Default();
    bool IsDefault() const;
};

// Where a car's tuning keeps one part type: the part class and the keys of
// its level collections, maximum level, installed level and option bits.
struct PartMap {
    Type type;
    const char* name;
    unsigned int upgradeKey;
    unsigned int maxKey;
    unsigned int levelKey;
    unsigned int optionsKey;
};

extern const PartMap put_maps[PUT_MAX + 1];
extern const float Tweak_OptionWeights[3];

const PartMap* FindPartMap(Type type);

Part GetPart(const Attrib::Gen::pvehicle& vehicle, Type type);
int GetMaxLevel(const Attrib::Gen::pvehicle& vehicle, Type type);
float GetPercent(const Attrib::Gen::pvehicle& vehicle, Type type);
void GetPackage(const Attrib::Gen::pvehicle& vehicle, Package& package);
bool SetPackage(Attrib::Gen::pvehicle& vehicle, const Package& package);
bool SetMaximum(Attrib::Gen::pvehicle& vehicle);
void Clear(Attrib::Gen::pvehicle& vehicle);
bool Validate(const Attrib::Gen::pvehicle& vehicle, Type type);
bool Validate(const Attrib::Gen::pvehicle& vehicle);
bool ApplyPreset(Attrib::Gen::pvehicle& vehicle, const Attrib::Gen::presetride& preset);
bool MatchPerformance(Attrib::Gen::pvehicle& vehicle, const Info::Performance& target);
// Releases run-time collections that nothing references any more.
void Flush();

}  // namespace Upgrades
}  // namespace Physics
