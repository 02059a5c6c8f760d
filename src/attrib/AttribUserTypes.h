// Value records of the game's attribute types: the referencing records
// that have type handlers, and the plain-byte records read by typed access.
#pragma once

#include "gameplay/GCollectionKey.h"

#include "attrib/RefSpec.h"

// One car model of a traffic pattern.
struct TrafficPatternRecord {
    Attrib::RefSpec mVehicle;  // the model's pvehicle collection
    float SpawnInterval;       // seconds; shown by the debug display only
    unsigned int MaxCount;     // cars of this model in use at once; 0 = no limit
    unsigned int Chance;       // percent chance each time it is picked; 0 = always
};
static_assert(sizeof(TrafficPatternRecord) == 24);

struct EffectLinkageRecord {
    Attrib::RefSpec mSurface;
    Attrib::RefSpec mEffect;
    float mMinSpeed;
    float mMaxSpeed;
};
static_assert(sizeof(EffectLinkageRecord) == 32);

struct AICollisionReactionRecord {
    unsigned int Goal;
    Attrib::RefSpec Reaction;
};
static_assert(sizeof(AICollisionReactionRecord) == 16);

struct CollisionStream {
    Attrib::RefSpec StreamMoment;
    unsigned char Threshold;
};
static_assert(sizeof(CollisionStream) == 16);

struct TireEffectRecord {
    Attrib::RefSpec mEmitter;
    float mMinSpeed;
    float mMaxSpeed;
};
static_assert(sizeof(TireEffectRecord) == 20);

struct RoadNoiseRecord {
    RoadNoiseRecord()
        : FrequencyMinSpeed(0.0f), FrequencyMaxSpeed(0.0f), AmplitudeMinSpeed(0.0f), AmplitudeMaxSpeed(0.0f),
          MinSpeed(0.0f), MaxSpeed(0.0f)
    {
    }
    RoadNoiseRecord(float frequencyMinSpeed, float frequencyMaxSpeed, float amplitudeMinSpeed, float amplitudeMaxSpeed,
                    float minSpeed, float maxSpeed)
        : FrequencyMinSpeed(frequencyMinSpeed), FrequencyMaxSpeed(frequencyMaxSpeed),
          AmplitudeMinSpeed(amplitudeMinSpeed), AmplitudeMaxSpeed(amplitudeMaxSpeed), MinSpeed(minSpeed),
          MaxSpeed(maxSpeed)
    {
    }
    float FrequencyMinSpeed;
    float FrequencyMaxSpeed;
    float AmplitudeMinSpeed;
    float AmplitudeMaxSpeed;
    float MinSpeed;
    float MaxSpeed;
};
static_assert(sizeof(RoadNoiseRecord) == 24);

struct AxlePair {
    float Front;
    float Rear;
};
static_assert(sizeof(AxlePair) == 8);

struct BrevnakMod {
    unsigned int ClassKey;
    unsigned int DefinitionKey;
    float ScaleF;
    float ScaleR;
};
static_assert(sizeof(BrevnakMod) == 16);


// What a wall does to a player car's collision, depending on where and how
// squarely the car hits it (24 bytes; the first four floats are read).
struct WallReactionRecord {
    float ElasticityBonus;
    float HeightShift;   // centre of gravity raised at full speed
    float ForwardShift;  // centre of gravity moved forward
    float Scale;         // mass and inertia scale when positive
    float Unused[2];
};
static_assert(sizeof(WallReactionRecord) == 24);
