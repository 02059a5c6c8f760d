// Physics::Info ratings: the drag race that measures a car, the 0-to-1
// ratings of every stock car against all others, and the rating queries.
#include "physics/PhysicsInfo.h"

#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/math/bVector.h"
#include "core/tune/Graph.h"
#include "core/umath/UMath.h"
#include "physics/PhysicsUpgrades.h"
#include "vehicle/GearboxTypes.h"

#include <cmath>

namespace Physics { namespace Info {

// Init fills this table by racing each candidate car twice, once stock and once with maximum
// upgrades. The extremes of all those races become bottom_stats and top_stats, and Rate turns each
// car's raw results into 0-to-1 ratings between them. The rating queries then look cars up here by
// collection key. ComputePerformance races a car that has no entry, and EstimatePerformance blends
// the two stored ratings without a race. Init must therefore run before the queries, and Shutdown
// empties the table again.
PerformanceMaps TheStockCars;
// Component-wise minima over stock and upgraded cars, so its Time0To100 is the quickest time and
// not the worst one.
PerfStats bottom_stats;
PerfStats top_stats;
bool Physics_Info_initialized = false;

// WeightedPercent indexes the rows by Upgrades::Type, so their order must follow that enum. A zero
// keeps a part from moving that rating: brakes count for Handling only. The Handling column sums
// to 3.0, so tires at 1 with the other parts at 0 give 1.5 / 3.0 = 0.5.
const Performance PerformanceWeights[Upgrades::PUT_MAX] = {
    Performance(0.25f, 1.5f, 0.25f),  // PUT_TIRES
    Performance(0.0f, 0.5f, 0.0f),    // PUT_BRAKES
    Performance(0.25f, 1.0f, 0.2f),   // PUT_CHASSIS
    Performance(1.0f, 0.0f, 0.75f),   // PUT_TRANSMISSION
    Performance(0.5f, 0.0f, 1.0f),    // PUT_ENGINE
    Performance(0.25f, 0.0f, 1.25f),  // PUT_INDUCTION
    Performance(0.25f, 0.0f, 1.5f),   // PUT_NOS
};

namespace {

constexpr float kRadPerRev = 6.2831855f;  // radians in one engine revolution
constexpr float kLbFtToNm = 1.3558f;
constexpr float kMps100Mph = 44.703f;
constexpr float kRaceTimeLimit = 120.0f;  // seconds
constexpr float kNosMinSpeed = 5.0f;      // m/s
// Fetch indexes the shift arrays by gear number, which starts at G_FIRST, so this must stay above
// the highest forward gear number.
constexpr unsigned int kShiftPointCount = 12;

float Clamp01(float v) { return UMath::Clamp(v, 0.0f, 1.0f); }

// The car's first collection of each part.
struct CarParts {
    explicit CarParts(const Attrib::Gen::pvehicle& vehicle)
        : engine(vehicle.engine(0).GetCollection(), 0), transmission(vehicle.transmission(0).GetCollection(), 0),
          tires(vehicle.tires(0).GetCollection(), 0), induction(vehicle.induction(0).GetCollection(), 0),
          nos(vehicle.nos(0).GetCollection(), 0), chassis(vehicle.chassis(0).GetCollection(), 0)
    {
    }
    Attrib::Gen::engine engine;
    Attrib::Gen::transmission transmission;
    Attrib::Gen::tires tires;
    Attrib::Gen::induction induction;
    Attrib::Gen::nos nos;
    Attrib::Gen::chassis chassis;
};

// Sum over the part types of weight·GetPercent, divided by the weight sum.
template <typename Component>
float WeightedPercent(const Attrib::Gen::pvehicle& vehicle, Component component)
{
    float sum = 0.0f, weights = 0.0f;
    for (int type = 0; type < Upgrades::PUT_MAX; ++type) {
        const float w = PerformanceWeights[type].*component;
        sum += w * Upgrades::GetPercent(vehicle, static_cast<Upgrades::Type>(type));
        weights += w;
    }
    // Dividing by the weight sum keeps columns with different totals comparable; a column of zeros
    // gives 0 instead of a division by zero.
    return weights > 0.000001f ? sum / weights : 0.0f;
}

// The pvehicle collection a car was made from: a modified car's stock parent.
unsigned int StockKey(const Attrib::Gen::pvehicle& vehicle)
{
    return vehicle.IsDynamic() ? vehicle.GetParent() : vehicle.GetCollection();
}

// Linear search that returns null for an unknown key. The pointer goes into TheStockCars, so it
// must not be kept across a change to that table.
const PerfLevel* FindStockCar(unsigned int key)
{
    for (const PerfLevel& level : TheStockCars)
        if (level.Key == key) return &level;
    return nullptr;
}

}  // namespace

void Performance::Default() { TopSpeed = Handling = Acceleration = 0.0f; }

void Performance::Maximize(const Performance& other)
{
    TopSpeed = VU0_floatmax(TopSpeed, other.TopSpeed);
    Handling = VU0_floatmax(Handling, other.Handling);
    Acceleration = VU0_floatmax(Acceleration, other.Acceleration);
}

// Each component is clamped by itself: growing 0.9 by 0.3 stops at 1, and a negative amount stops
// at 0.
void Performance::Grow(float amount)
{
    TopSpeed = Clamp01(TopSpeed + amount);
    Handling = Clamp01(Handling + amount);
    Acceleration = Clamp01(Acceleration + amount);
}

void Performance::Set(float value) { TopSpeed = Handling = Acceleration = Clamp01(value); }

// Steps the car forward from rest in first gear. Each step derives rpm from road speed, then
// torque, acceleration and drag, updates the speed, tests for the finish and shifts up at most one
// gear.
bool PerfStats::Fetch(const Attrib::Gen::pvehicle& vehicle, bVector2* table, int* count)
{
    // Zero marks a result as not yet reached, and the loop below tests for it, so a reused object
    // must be cleared first.
    Time0To100 = TopSpeed = HandlingRating = 0.0f;
    const CarParts car(vehicle);
    const Attrib::Gen::engine& engine = car.engine;
    const Attrib::Gen::transmission& transmission = car.transmission;
    float peak = 0.0f;
    // Called only for the rpm of peak torque, which the first-gear launch uses.
    MaxTorque(engine, peak);
    const float radius = WheelDiameter(car.tires, false) * 0.5f;
    const float idle = engine.IDLE(), redline = engine.RED_LINE();
    const float wMin = kRadPerRev * idle / 60.0f;
    const float wRed = kRadPerRev * redline / 60.0f;
    const float limit = UMath::Conversions::MPH2MPS(engine.SPEED_LIMITER(0));
    const float vMax = MaximumSpeed(vehicle, nullptr);
    const float mass = vehicle.Mass();
    float up[kShiftPointCount], down[kShiftPointCount];
    if (!ShiftPoints(transmission, engine, car.induction, up, down, kShiftPointCount)) return false;
    const float finalDrive = transmission.FINAL_GEAR();
    if (radius <= 0.0f || finalDrive <= 0.0f) return false;
    // Tuning without a red line or a mass cannot be raced (it would divide by zero).
    if (wRed <= 0.0f || mass <= 0.0f) return false;
    // Squeezes wheel-driven engine speed into the range from idle to red line. With idle at 1000
    // rpm and red line at 8000, k is 0.875: 4000 rpm from the wheels becomes 1000 + 3500 = 4500,
    // and 8000 stays 8000.
    const float k = (wRed - wMin) / wRed;
    const unsigned int forward = NumFowardGears(transmission);
    // Index of the last gear, counted from 0; the test keeps the unsigned subtraction from
    // wrapping when there are no forward gears.
    const unsigned int top = forward > 0 ? forward - 1 : 0;
    const float nosTime = NosCapacity(car.nos, 0.0f, 0);
    const float nosBoost = NosBoost(car.nos, 0.0f);
    const float dragCoefficient = car.chassis.DRAG_COEFFICIENT();

    // Sampling for a table uses one-second steps. A plain rating run uses eighths of a second so
    // that the 0 to 100 time is fine enough.
    float v = 0.0f, t = 0.0f, dt = table != nullptr ? 1.0f : 0.125f;
    unsigned int i = 0;
    int samples = 0;
    while (t < kRaceTimeLimit) {
        const unsigned int gear = i + G_FIRST;
        const float ratio = finalDrive * transmission.GEAR_RATIO(gear);
        float rpm = UMath::Clamp((wMin + k * (v / radius) * ratio) * 60.0f / kRadPerRev, idle, redline);
        // At rest the speed formula gives only idle rpm. Holding first gear at or above the torque
        // peak lets the car launch with full pull, and the shift test below sees this raised rpm
        // too.
        if (i == 0) rpm = VU0_floatmax(rpm, peak);
        // Induction counts as fully spooled (1.0) and without tunings, so turbo lag plays no part
        // in the rating.
        float wheelTorque = Torque(engine, rpm) * kLbFtToNm *
                            (1.0f + InductionBoost(engine, car.induction, rpm, 1.0f, nullptr, nullptr)) * ratio *
                            transmission.GEAR_EFFICIENCY(gear);
        // The nitrous time runs from the start of the race, not from first use: with 10 seconds of
        // it and 5 m/s passed at t = 1, about 9 seconds of boost remain.
        if (t < nosTime && v > kNosMinSpeed) wheelTorque *= nosBoost;
        const float a = wheelTorque / radius / mass;
        if (table != nullptr && count != nullptr && *count > 0) {
            // Once the table is full, later samples overwrite its last entry. The stored
            // acceleration is the value before drag is taken off.
            table[samples < *count - 1 ? samples : *count - 1] = bVector2(v, a);
            ++samples;
        }
        const float drag = std::fabs(v * v * dragCoefficient) / mass;
        v += (a - drag) * dt;
        // Records the time at the start of the step that crosses 100 mph, once only. After that
        // only top speed is left to find, so the steps grow to one second.
        if (v >= kMps100Mph && Time0To100 == 0.0f) {
            Time0To100 = t;
            dt = 1.0f;
        }
        // The gearing cap comes first, then the speed limiter, then top gear running out of pull
        // or revs. A cap or limiter of 0 counts as absent.
        if (vMax != 0.0f && v > vMax) {
            TopSpeed = vMax;
        } else if (limit > 0.0f && v >= limit) {
            TopSpeed = limit;
        } else if (i == top && (drag > a || rpm >= redline) && TopSpeed == 0.0f) {
            TopSpeed = v;
        }
        t += dt;
        if (TopSpeed > 0.0f && Time0To100 > 0.0f) break;
        // Tested after the finish checks, so the new gear first acts in the next step.
        if (rpm >= up[gear] && i < top) ++i;
    }
    if (i == top || TopSpeed == 0.0f) TopSpeed = v;

    const float p = WeightedPercent(vehicle, &Performance::Handling);
    // Handling is not raced: the weighted upgrade percentage slides it between the car's two
    // ratings. With ratings of 4 and 8 and p = 0.25 the result is 5.
    HandlingRating = vehicle.HandlingRating(0) + p * (vehicle.HandlingRating(1) - vehicle.HandlingRating(0));
    if (count != nullptr) *count = samples;
    return TopSpeed > 0.0f && Time0To100 > 0.0f;
}

bool PerfLevel::Analyze(const Attrib::Gen::pvehicle& vehicle)
{
    Analyzed = Stats.Fetch(vehicle, nullptr, nullptr);
    return Analyzed;
}

// Needs a successful Analyze and limits already in bottom_stats and top_stats. The result goes to
// Stock even when the level describes an upgraded car.
void PerfLevel::Rate()
{
    if (!Analyzed) bAssertFail("this->Analyzed==true", KORB_FILE, __LINE__);
    Stock.TopSpeed = UMath::Ramp(Stats.TopSpeed, bottom_stats.TopSpeed, top_stats.TopSpeed);
    Stock.Handling = UMath::Ramp(Stats.HandlingRating, bottom_stats.HandlingRating, top_stats.HandlingRating);
    // Reversed because a shorter time is better: with limits of 3 and 13 seconds, a 5-second car
    // gets 1 - 0.2 = 0.8.
    Stock.Acceleration = 1.0f - UMath::Ramp(Stats.Time0To100, bottom_stats.Time0To100, top_stats.Time0To100);
}

void PerformanceMaps::FindLimits(float dir, PerfStats& out) const
{
    // An empty list leaves out as it was.
    if (empty()) return;
    out = front().Stats;
    for (const PerfLevel& level : *this) {
        const PerfStats& s = level.Stats;
        // Multiplying both sides by dir lets one comparison serve both directions: for -1, 3 beats
        // 5 because -3 > -5. Each component is picked separately, so out can mix values of several
        // cars.
        if (s.Time0To100 * dir > out.Time0To100 * dir) out.Time0To100 = s.Time0To100;
        if (s.TopSpeed * dir > out.TopSpeed * dir) out.TopSpeed = s.TopSpeed;
        if (s.HandlingRating * dir > out.HandlingRating * dir) out.HandlingRating = s.HandlingRating;
    }
}

bool HasPerformanceRatings(const Attrib::Gen::pvehicle& vehicle)
{
    // The pair must be in ascending order with a positive upper end, so a car with both ratings at
    // 0 counts as unrated.
    return vehicle.HandlingRating(0) <= vehicle.HandlingRating(1) && vehicle.HandlingRating(1) > 0.0f;
}

// Runs in a fixed order: collect keys, race stock cars, race upgraded cars, find the limits, rate.
// Rating needs the limits, and the limits need every race finished.
void Init()
{
    if (Physics_Info_initialized) bAssertFail("!Physics_Info_initialized", KORB_FILE, __LINE__);
    Attrib::Class* cars =
        Attrib::Database::sThis != nullptr ? Attrib::Database::sThis->GetClass(Attrib::Gen::pvehicle::ClassKey()) : nullptr;
    // The stock cars: loaded tuning with a body and handling ratings. Keys
    // first, as installing upgrades adds collections to the class.
    PerformanceKeys candidates;
    // Key 0 ends the walk. Without a database or class the loop does not run, candidates stays
    // empty, and the later loops never touch the null cars.
    for (unsigned int key = cars != nullptr ? cars->GetFirstCollection() : 0; key != 0;
         key = cars->GetNextCollection(key)) {
        Attrib::Collection* collection = cars->GetCollection(key);
        if (collection == nullptr || collection->GetSource() == nullptr) continue;
        const Attrib::Gen::pvehicle vehicle(collection, 0);
        if (vehicle.CollisionKey() != 0 && HasPerformanceRatings(vehicle)) candidates.push_back(key);
    }
    PerformanceMaps all, upgraded;
    for (unsigned int key : candidates) {
        {
            PerfLevel level;
            level.Key = key;
            if (level.Analyze(Attrib::Gen::pvehicle(cars->GetCollection(key), 0))) {
                TheStockCars.push_back(level);
                all.push_back(level);
            }
        }
        Upgrades::Flush();
    }
    for (const PerfLevel& stock : TheStockCars) {
        {
            Attrib::Gen::pvehicle vehicle(cars->GetCollection(stock.Key), 0);
            PerfLevel level;
            // The level keeps the stock key, not that of the modified vehicle, so that the
            // matching below can pair it with its stock entry.
            level.Key = stock.Key;
            if (Upgrades::SetMaximum(vehicle) && level.Analyze(vehicle)) {
                upgraded.push_back(level);
                all.push_back(level);
            }
        }
        // The inner block destroys the vehicle instance before Flush runs.
        Upgrades::Flush();
    }
    // Without a ratable car the tables stay empty and every rating query
    // answers "no rating"; the library is ready all the same.
    if (!TheStockCars.empty()) {
        // Stock and upgraded results share one pair of limits, which makes Stock and Upgraded
        // directly comparable.
        all.FindLimits(-1.0f, bottom_stats);
        all.FindLimits(1.0f, top_stats);
        for (PerfLevel& level : upgraded) level.Rate();
        for (PerfLevel& stock : TheStockCars) {
            stock.Rate();
            // A car whose maximum upgrade could not be installed or raced keeps its stock rating
            // as its upgraded one.
            stock.Upgraded = stock.Stock;
            for (const PerfLevel& level : upgraded)
                if (level.Key == stock.Key) stock.Upgraded = level.Stock;
        }
    }
    Physics_Info_initialized = true;
}

void Shutdown()
{
    TheStockCars.clear();
    bottom_stats = top_stats = PerfStats();
    // Clearing the flag lets Init run again without tripping its assertion.
    Physics_Info_initialized = false;
}

namespace {
// The stock car's rating held in one of its PerfLevel members.
bool StockCarRating(const Attrib::Gen::pvehicle& vehicle, Performance PerfLevel::*rating, Performance& performance)
{
    if (!HasPerformanceRatings(vehicle)) return false;
    // A modified car is looked up through its stock parent. On any failure the caller's
    // performance stays untouched.
    const PerfLevel* level = FindStockCar(StockKey(vehicle));
    if (level == nullptr) return false;
    performance = level->*rating;
    return true;
}
}  // namespace

bool GetStockPerformance(const Attrib::Gen::pvehicle& vehicle, Performance& performance)
{
    return StockCarRating(vehicle, &PerfLevel::Stock, performance);
}

bool GetMaximumPerformance(const Attrib::Gen::pvehicle& vehicle, Performance& performance)
{
    return StockCarRating(vehicle, &PerfLevel::Upgraded, performance);
}

bool ComputePerformance(const Attrib::Gen::pvehicle& vehicle, Performance& performance)
{
    if (!Physics_Info_initialized) bAssertFail("Physics_Info_initialized", KORB_FILE, __LINE__);
    // With no rated car there are no limits to rate against.
    if (!HasPerformanceRatings(vehicle) || TheStockCars.empty()) return false;
    // Compares the car's own collection, not its stock parent, so a modified car is raced below
    // with its current parts instead of getting the stock rating.
    if (const PerfLevel* stock = FindStockCar(vehicle.GetCollection())) {
        performance = stock->Stock;
        return true;
    }
    PerfLevel level;
    if (!level.Analyze(vehicle)) return false;
    level.Rate();
    performance = level.Stock;
    return true;
}

// Needs no race, only the stored ratings of the stock parent. Both lookups come before the first
// write, so a failure leaves performance unchanged.
bool EstimatePerformance(const Attrib::Gen::pvehicle& vehicle, Performance& performance)
{
    Performance stock, maximum;
    if (!GetStockPerformance(vehicle, stock) || !GetMaximumPerformance(vehicle, maximum)) return false;
    auto estimate = [&](float Performance::*component) {
        const float u = VU0_floatmin(WeightedPercent(vehicle, component), maximum.*component);
        // With stock 0.4, maximum 0.8 and u = 0.5, the estimate is 0.6.
        performance.*component = UMath::Lerp(stock.*component, maximum.*component, u);
    };
    estimate(&Performance::TopSpeed);
    estimate(&Performance::Handling);
    estimate(&Performance::Acceleration);
    return true;
}

void FindPerformanceCandidates(const Performance& min, const Performance& max, PerformanceKeys& keys)
{
    if (!Physics_Info_initialized) bAssertFail("Physics_Info_initialized", KORB_FILE, __LINE__);
    keys.clear();
    for (const PerfLevel& level : TheStockCars) {
        const Performance& s = level.Stock;
        const Performance& u = level.Upgraded;
        // Each car spans the range from its stock to its upgraded rating and is kept if that
        // overlaps min to max in all three components. A car from 0.3 to 0.6 fits a request for
        // 0.5 to 0.7, since 0.3 <= 0.7 and 0.6 >= 0.5.
        if (s.TopSpeed <= max.TopSpeed && s.Handling <= max.Handling && s.Acceleration <= max.Acceleration &&
            u.TopSpeed >= min.TopSpeed && u.Handling >= min.Handling && u.Acceleration >= min.Acceleration)
            keys.push_back(level.Key);
    }
}

// Places one point per gear, at its red-line speed, and samples a graph through them. The table is
// written only on success.
bool ComputeAccelerationTable(const Attrib::Gen::pvehicle& vehicle, float& maxSpeed, float* table, int count)
{
    maxSpeed = 0.0f;
    const CarParts car(vehicle);
    const float torque =
        kLbFtToNm * AvgInductedTorque(car.engine, car.induction, car.transmission, true, nullptr);
    const unsigned int forward = NumFowardGears(car.transmission);
    const float radius = WheelDiameter(car.tires, false) * 0.5f;
    const float mass = vehicle.Mass();
    // A count of 1 would divide by zero in the sampling step at the end.
    if (torque <= 0.0f || count <= 1 || table == nullptr || forward == 0 || radius <= 0.000001f) return false;
    if (mass <= 0.0f) return false;  // no mass to accelerate
    const float wRed = kRadPerRev * car.engine.RED_LINE() / 60.0f;
    const float dragCoefficient = car.chassis.DRAG_COEFFICIENT();
    bVector2 points[G_MAX];
    int numPoints = 0;
    float previousV = 0.0f, previousA = 0.0f;
    for (unsigned int g = 0; g < forward; ++g) {
        const unsigned int foward_gear = G_FIRST + g;
        if (foward_gear >= G_MAX) bAssertFail("foward_gear < G_MAX", KORB_FILE, __LINE__);
        const float ratio = car.transmission.FINAL_GEAR() * car.transmission.GEAR_RATIO(foward_gear);
        if (ratio <= 0.0f) return false;
        // Road speed at the red line: a 0.3 m radius, 800 rad/s and a total ratio of 10 give 24
        // m/s.
        float v = radius * wRed / ratio;
        float a = (torque * ratio * car.transmission.GEAR_EFFICIENCY(foward_gear) / radius -
                   v * v * dragCoefficient) / mass;
        if (a <= 0.0f) {
            // If the previous gear had no pull left either, this one adds no point. previousA
            // starts at 0, so a car that cannot pull in first gear ends with no points and fails
            // below.
            if (previousA <= 0.0f) break;
            v = previousV + (1.0f - previousA / (previousA - a)) * (v - previousV);
            a = 0.0f;
        }
        maxSpeed = VU0_floatmax(maxSpeed, v);
        points[numPoints++] = bVector2(v, a);
        previousV = v;
        previousA = a;
    }
    if (numPoints == 0 || maxSpeed <= 0.0f) return false;
    const Graph graph(points, numPoints);
    for (int j = 0; j < count; ++j)
        table[j] = graph.GetValue(static_cast<float>(j) * maxSpeed / static_cast<float>(count - 1));
    return true;
}

}}  // namespace Physics::Info
