// Physics::Info: formulas over a car's tuning (torque, induction, shift
// points, speed, wheel size) and the drag-race ratings of every stock car.
#pragma once

#include "core/containers/XVector.h"
#include "core/memory/MemCategory.h"

struct bVector2;

namespace Attrib { namespace Gen {
class chassis;
class engine;
class induction;
class nos;
class pvehicle;
class tires;
class transmission;
}}  // namespace Attrib::Gen

namespace Physics {

struct Tunings;

namespace Info {

enum eInductionType {
    INDUCTION_NONE = 0,
    INDUCTION_TURBO_CHARGER,
    INDUCTION_SUPER_CHARGER,
};

// Ratings on the common 0-to-1 scale of all stock cars.
struct Performance {
    Performance() : TopSpeed(0.0f), Handling(0.0f), Acceleration(0.0f) {}
    Performance(float topSpeed, float handling, float acceleration)
        : TopSpeed(topSpeed), Handling(handling), Acceleration(acceleration)
    {
    }
    void Default();
    void Maximize(const Performance& other);
    void Grow(float amount);
    void Set(float value);

    float TopSpeed;
    float Handling;
    float Acceleration;
};

// Results of the rating drag race.
struct PerfStats {
    PerfStats() : Time0To100(0.0f), TopSpeed(0.0f), HandlingRating(0.0f) {}
    // Runs the drag race; table (count entries on entry) receives
    // (speed, acceleration) samples and count their number. False when the
    // car reaches no top speed or not 100 mph within the time limit.
    bool Fetch(const Attrib::Gen::pvehicle& vehicle, bVector2* table, int* count);

    float Time0To100;      // seconds
    float TopSpeed;        // m/s
    float HandlingRating;
};

struct PerfLevel {
    PerfLevel() : Key(0), Analyzed(false) {}
    bool Analyze(const Attrib::Gen::pvehicle& vehicle);
    void Rate();

    PerfStats Stats;
    Performance Stock;
    Performance Upgraded;
    unsigned int Key;  // the pvehicle collection
    bool Analyzed;
};

class PerformanceMaps : public xcore::xvector<PerfLevel, _kCategoryIndex_Physics, 0> {
public:
    // Component-wise extremes over the levels: dir 1 the maxima, -1 the minima.
    void FindLimits(float dir, PerfStats& out) const;
};

typedef xcore::xvector<unsigned int, _kCategoryIndex_Physics, 0> PerformanceKeys;

extern PerformanceMaps TheStockCars;
extern PerfStats bottom_stats;
extern PerfStats top_stats;
extern bool Physics_Info_initialized;
extern const Performance PerformanceWeights[7];

void Init();
// The tables Init made, emptied (the game's shutdown).
void Shutdown();

float Torque(const Attrib::Gen::engine& engine, float rpm);
float InductionRPM(const Attrib::Gen::engine& engine, const Attrib::Gen::induction& induction,
                   const Tunings* tunings);
float InductionBoost(const Attrib::Gen::engine& engine, const Attrib::Gen::induction& induction, float rpm,
                     float spool, const Tunings* tunings, float* psi);
eInductionType InductionType(const Attrib::Gen::induction& induction);
float EngineInertia(const Attrib::Gen::engine& engine, bool loaded);
float AerodynamicDownforce(const Attrib::Gen::chassis& chassis, float value);
float NosBoost(const Attrib::Gen::nos& nos, float value);
float NosCapacity(const Attrib::Gen::nos& nos, float value, int mode);
bool HasRunflatTires(const Attrib::Gen::pvehicle& vehicle);
float WheelDiameter(const Attrib::Gen::tires& tires, bool front);
float WheelDiameter(const Attrib::Gen::pvehicle& vehicle, bool front);
float MaxTorque(const Attrib::Gen::engine& engine, float& peakRPM);
float MaxInductedTorque(const Attrib::Gen::engine& engine, const Attrib::Gen::induction& induction, float& peakRPM,
                        const Tunings* tunings);
float MaxInductedTorque(const Attrib::Gen::pvehicle& vehicle, float& peakRPM, const Tunings* tunings);
float AvgInductedTorque(const Attrib::Gen::engine& engine, const Attrib::Gen::induction& induction,
                        const Attrib::Gen::transmission& transmission, bool fromPeak, const Tunings* tunings);
float MaxInductedPower(const Attrib::Gen::pvehicle& vehicle, const Tunings* tunings);
bool ShiftPoints(const Attrib::Gen::transmission& transmission, const Attrib::Gen::engine& engine,
                 const Attrib::Gen::induction& induction, float* shift_up, float* shift_down, unsigned int count);
// The road speed (m/s) of an rpm in a gear, without the speed limiter's cap.
float RoadSpeed(const Attrib::Gen::transmission& transmission, const Attrib::Gen::engine& engine,
                const Attrib::Gen::tires& tires, float rpm, int gear);
float Speedometer(const Attrib::Gen::transmission& transmission, const Attrib::Gen::engine& engine,
                  const Attrib::Gen::tires& tires, float rpm, int gear, const Tunings* tunings);
float MaximumSpeed(const Attrib::Gen::pvehicle& vehicle, int gear, const Tunings* tunings);
float MaximumSpeed(const Attrib::Gen::pvehicle& vehicle, const Tunings* tunings);
unsigned int NumFowardGears(const Attrib::Gen::transmission& transmission);
unsigned int NumFowardGears(const Attrib::Gen::pvehicle& vehicle);
bool ComputeAccelerationTable(const Attrib::Gen::pvehicle& vehicle, float& maxSpeed, float* table, int count);

bool HasPerformanceRatings(const Attrib::Gen::pvehicle& vehicle);
bool ComputePerformance(const Attrib::Gen::pvehicle& vehicle, Performance& performance);
bool GetStockPerformance(const Attrib::Gen::pvehicle& vehicle, Performance& performance);
bool GetMaximumPerformance(const Attrib::Gen::pvehicle& vehicle, Performance& performance);
bool EstimatePerformance(const Attrib::Gen::pvehicle& vehicle, Performance& performance);
void FindPerformanceCandidates(const Performance& min, const Performance& max, PerformanceKeys& keys);

}  // namespace Info
}  // namespace Physics

// Miles per hour to metres per second.
float MPH2MPS(float mph);
