// Physics::Info formulas: engine curve, induction, nitrous, wheels, gearing
// and speed, read from a car's tuning collections.
#include "physics/PhysicsInfo.h"

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "physics/PhysicsTunings.h"
#include "sim/SimCollisionUtil.h"
#include "vehicle/GearboxTypes.h"

#include <cmath>

namespace Physics { namespace Info {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kShiftScanStep = 250.0f;

// The induction tuning value, the only one these formulas read.
float InductionTuning(const Tunings* tunings) { return tunings->Value[6]; }

// rpm of torque sample k of n, spread evenly from idle to the maximum rpm.
float SampleRPM(const Attrib::Gen::engine& engine, unsigned int k, unsigned int n)
{
    // Needs n of at least 2, which the callers check, or the division is by zero. With idle 1000,
    // maximum 9000 and 9 samples, sample 3 lies at 4000 rpm.
    return engine.IDLE() + static_cast<float>(k) * (engine.MAX_RPM() - engine.IDLE()) / static_cast<float>(n - 1);
}

// Torque sample k with the full-spool induction boost at its rpm.
float InductedSample(const Attrib::Gen::engine& engine, const Attrib::Gen::induction& induction, unsigned int k,
                     unsigned int n, const Tunings* tunings, float& rpm)
{
    rpm = SampleRPM(engine, k, n);
    return engine.TORQUE(k) * (1.0f + InductionBoost(engine, induction, rpm, 1.0f, tunings, nullptr));
}

float AxleValue(const AxlePair& pair, bool front) { return front ? pair.Front : pair.Rear; }

}  // namespace

// Interpolates between the two nearest samples. The input stops at the red line, while the samples
// are spread up to the maximum rpm, so the end of the curve may go unused.
float Torque(const Attrib::Gen::engine& engine, float rpm)
{
    const unsigned int n = engine.Num_TORQUE();
    if (n <= 1) return 0.0f;
    const float r = UMath::Clamp(rpm, engine.IDLE(), engine.RED_LINE());
    float f = 0.0f;
    const unsigned int i = UTIL_InterprolateIndex(n - 1, r, engine.IDLE(), engine.MAX_RPM(), f);
    const float lo = engine.TORQUE(i);
    // At the last sample there is no next one, so the sample is paired with itself.
    const float hi = engine.TORQUE(i + 1 < n ? i + 1 : n - 1);
    return lo + (hi - lo) * f;
}

// With equal peaks the lowest rpm wins. Only peakRPM is held to the red line; the torque returned
// is that of the sample itself.
float MaxTorque(const Attrib::Gen::engine& engine, float& peakRPM)
{
    const unsigned int n = engine.Num_TORQUE();
    peakRPM = 0.0f;
    if (n == 0) return 0.0f;
    unsigned int best = 0;
    for (unsigned int k = 1; k < n; ++k)
        if (engine.TORQUE(k) > engine.TORQUE(best)) best = k;
    // A single sample has no spacing, so idle stands in for SampleRPM, which would divide by zero.
    peakRPM = n == 1 ? engine.IDLE() : SampleRPM(engine, best, n);
    peakRPM = UMath::Clamp(peakRPM, engine.IDLE(), engine.RED_LINE());
    return engine.TORQUE(best);
}

// The boost varies with rpm, so the peak can sit at another sample than in MaxTorque; each sample
// is boosted before it is compared. With fewer than two samples the result is 0 and the peak is
// idle.
float MaxInductedTorque(const Attrib::Gen::engine& engine, const Attrib::Gen::induction& induction, float& peakRPM,
                        const Tunings* tunings)
{
    const unsigned int n = engine.Num_TORQUE();
    peakRPM = engine.IDLE();
    if (n <= 1) return 0.0f;
    float rpm = 0.0f;
    float best = InductedSample(engine, induction, 0, n, tunings, rpm);
    peakRPM = rpm;
    for (unsigned int k = 1; k < n; ++k) {
        const float value = InductedSample(engine, induction, k, n, tunings, rpm);
        if (value > best) {
            best = value;
            peakRPM = rpm;
        }
    }
    peakRPM = UMath::Clamp(peakRPM, engine.IDLE(), engine.RED_LINE());
    return best;
}

float MaxInductedTorque(const Attrib::Gen::pvehicle& vehicle, float& peakRPM, const Tunings* tunings)
{
    const Attrib::Gen::engine engine(vehicle.engine(0).GetCollection(), 0);
    const Attrib::Gen::induction induction(vehicle.induction(0).GetCollection(), 0);
    return MaxInductedTorque(engine, induction, peakRPM, tunings);
}

float AvgInductedTorque(const Attrib::Gen::engine& engine, const Attrib::Gen::induction& induction,
                        const Attrib::Gen::transmission& transmission, bool fromPeak, const Tunings* tunings)
{
    const unsigned int n = engine.Num_TORQUE();
    if (n <= 1) return 0.0f;
    float peak = 0.0f;
    // Also supplies the peak rpm used for the weighting and for fromPeak below.
    if (MaxInductedTorque(engine, induction, peak, tunings) <= 0.0f) return 0.0f;
    const float weighting = transmission.TORQUE_CURVE_WEIGHT();
    float sum = 0.0f;
    unsigned int count = 0;
    for (unsigned int k = 0; k < n; ++k) {
        float rpm = 0.0f;
        const float value = InductedSample(engine, induction, k, n, tunings, rpm);
        // Samples rise in rpm, so the first one at or past the red line ends the scan.
        if (rpm >= engine.RED_LINE()) break;
        if (fromPeak && rpm < peak) continue;
        // The weight falls from 1 + weighting at idle to 1 at the peak. With a weighting of 0.5, a
        // sample halfway there counts 1.25 times.
        sum += (1.0f + weighting * (1.0f - UMath::Ramp(rpm, engine.IDLE(), peak))) * value;
        ++count;
    }
    // Divides by the number of samples, not the sum of the weights, so a larger weighting raises
    // the result. No sample in range gives 0.
    return count != 0 ? sum / static_cast<float>(count) : 0.0f;
}

// Power can peak at a higher rpm than torque, so each sample is tried. Those past the red line
// count here, unlike in AvgInductedTorque.
float MaxInductedPower(const Attrib::Gen::pvehicle& vehicle, const Tunings* tunings)
{
    const Attrib::Gen::engine engine(vehicle.engine(0).GetCollection(), 0);
    const Attrib::Gen::induction induction(vehicle.induction(0).GetCollection(), 0);
    const unsigned int n = engine.Num_TORQUE();
    if (n <= 1) return 0.0f;
    float best = 0.0f;
    for (unsigned int k = 0; k < n; ++k) {
        float rpm = 0.0f;
        const float hp = InductedSample(engine, induction, k, n, tunings, rpm) * rpm / 5252.0f;
        // The first sample always seeds the result, so the starting 0 never competes with it.
        if (k == 0 || hp > best) best = hp;
    }
    return best;
}

float EngineInertia(const Attrib::Gen::engine& engine, bool loaded)
{
    // A stored inertia of 10 gives 0.25 + 0.25 = 0.5 under load and 0.175 without.
    return (loaded ? 1.0f : 0.35f) * (0.25f + 0.025f * engine.ENGINE_INERTIA());
}

eInductionType InductionType(const Attrib::Gen::induction& induction)
{
    if (!(induction.HIGH_BOOST() > 0.0f || induction.LOW_BOOST() > 0.0f)) return INDUCTION_NONE;
    // An engagement of zero makes InductionRPM return idle, so boost is there from idle up; above
    // zero it sets in later, as with a turbocharger.
    return induction.ENGAGEMENT() > 0.0f ? INDUCTION_TURBO_CHARGER : INDUCTION_SUPER_CHARGER;
}

float InductionRPM(const Attrib::Gen::engine& engine, const Attrib::Gen::induction& induction, const Tunings* tunings)
{
    float e = induction.ENGAGEMENT();
    if (tunings != nullptr && e > 0.0f) {
        const float t = InductionTuning(tunings);
        // Negative tuning takes away up to a quarter of the engagement, positive tuning adds up to
        // a quarter of what is left to 1, for tunings from -1 to 1. From 0.4 that reaches 0.3 or
        // 0.55, so it stays between 0 and 1.
        e += t < 0.0f ? 0.25f * e * t : 0.25f * (1.0f - e) * t;
    }
    // Engagement is a fraction of the span from idle to red line: 0.4 between 1000 and 8000 rpm
    // gives 3800.
    return engine.IDLE() + e * (engine.RED_LINE() - engine.IDLE());
}

// Returns the fraction to add to the torque, so callers multiply by 1 plus the result. It can be
// negative below the boost rpm, where vacuum costs torque.
float InductionBoost(const Attrib::Gen::engine& engine, const Attrib::Gen::induction& induction, float rpm,
                     float spool, const Tunings* tunings, float* psi)
{
    // Set first so that the early return for an engine without induction still leaves a defined
    // gauge reading.
    if (psi != nullptr) *psi = 0.0f;
    const float s = UMath::Clamp(spool, 0.0f, 1.0f);
    float low = induction.LOW_BOOST();
    float high = induction.HIGH_BOOST();
    if (!(high > 0.0f || low > 0.0f)) return 0.0f;
    if (tunings != nullptr) {
        const float t = InductionTuning(tunings);
        // Tuning trades one end of the range for the other: at 1, a low boost of 0.2 falls to 0.15
        // and a high boost of 0.4 rises to 0.5.
        low -= 0.25f * low * t;
        high += 0.25f * high * t;
    }
    const float gauge = induction.MAX_PSI();
    // Taken after tuning, so the gauge reaches its full reading at the tuned peak.
    const float most = VU0_floatmax(high, low);
    const float boostRPM = InductionRPM(engine, induction, tunings);
    float boost = 0.0f;
    float shown = 0.0f;
    if (rpm >= boostRPM) {
        const float r = UMath::Ramp(rpm, boostRPM, engine.RED_LINE());
        // Runs from the low boost at the boost rpm to the high boost at the red line; halfway
        // between 0.2 and 0.4 it is 0.3.
        boost = low * (1.0f - r) + high * r;
        shown = gauge * s * UMath::Ramp(boost, 0.0f, most);
    } else if (induction.VACUUM() < 0.0f) {
        const float r = UMath::Ramp(rpm, engine.IDLE(), boostRPM);
        // The vacuum deepens from nothing at idle to its full value just below the boost rpm.
        boost = r * induction.VACUUM();
        shown = -gauge * r * UMath::Ramp(-boost, 0.0f, most);
    }
    if (psi != nullptr) *psi = shown;
    return boost * s;
}

float NosBoost(const Attrib::Gen::nos& nos, float value) { return 1.0f + nos.TORQUE_BOOST() * (1.0f - value); }

float NosCapacity(const Attrib::Gen::nos& nos, float value, int mode)
{
    const float k = mode == 2 ? nos.NOS_CAPACITY() * nos.TWO_BAR_CAPACITY() : nos.NOS_CAPACITY();
    return k * (1.0f + value);
}

bool HasRunflatTires(const Attrib::Gen::pvehicle&) { return false; }

float WheelDiameter(const Attrib::Gen::tires& tires, bool front)
{
    const float rim = AxleValue(tires.RIM_SIZE(), front);
    const float width = AxleValue(tires.SECTION_WIDTH(), front);
    const float aspect = AxleValue(tires.ASPECT_RATIO(), front);
    // Rim size is in inches, section width in millimetres and aspect ratio in percent; the result
    // is in metres. The sidewall counts twice, above and below the rim: 18, 245 and 40 give 0.4572
    // + 0.196 = 0.6532.
    return 0.0254f * rim + 2.0f * (0.001f * width) * (0.01f * aspect);
}

float WheelDiameter(const Attrib::Gen::pvehicle& vehicle, bool front)
{
    return WheelDiameter(Attrib::Gen::tires(vehicle.tires(0).GetCollection(), 0), front);
}

float AerodynamicDownforce(const Attrib::Gen::chassis& chassis, float value)
{
    return 2.0f * value * chassis.AERO_COEFFICIENT() * 1000.0f;
}

unsigned int NumFowardGears(const Attrib::Gen::transmission& transmission)
{
    const unsigned int n = transmission.Num_GEAR_RATIO();
    // Two entries of the ratio table are not forward gears, so 8 entries mean 6 gears. The test
    // keeps short tables from wrapping below zero.
    return n > 2 ? n - 2 : 0;
}

unsigned int NumFowardGears(const Attrib::Gen::pvehicle& vehicle)
{
    return NumFowardGears(Attrib::Gen::transmission(vehicle.transmission(0).GetCollection(), 0));
}

// Speed in metres per second, zero at idle and not only at zero rpm. The ratio's sign is dropped,
// so reverse gives a positive speed too, and a zero ratio gives 0.
float RoadSpeed(const Attrib::Gen::transmission& transmission, const Attrib::Gen::engine& engine,
                const Attrib::Gen::tires& tires, float rpm, int gear)
{
    const float g = std::fabs(transmission.GEAR_RATIO(static_cast<unsigned int>(gear)) * transmission.FINAL_GEAR());
    const float range = engine.RED_LINE() - engine.IDLE();
    float speed = 0.0f;
    if (g > 0.0f && range > 0.0f) {
        // Two diameters times a quarter is the mean radius of front and rear wheels.
        const float radius = (WheelDiameter(tires, true) + WheelDiameter(tires, false)) * 0.25f;
        speed = radius * kTwoPi * (((rpm - engine.IDLE()) / g) / range * engine.RED_LINE()) / 60.0f;
    }
    return speed;
}

float Speedometer(const Attrib::Gen::transmission& transmission, const Attrib::Gen::engine& engine,
                  const Attrib::Gen::tires& tires, float rpm, int gear, const Tunings*)
{
    float speed = RoadSpeed(transmission, engine, tires, rpm, gear);
    const float limiter = engine.SPEED_LIMITER(0);
    // The limiter is stored in miles per hour and has to be converted before the comparison. Zero
    // or less means no limit.
    if (limiter > 0.0f) speed = VU0_floatmin(speed, UMath::Conversions::MPH2MPS(limiter));
    return speed;
}

float MaximumSpeed(const Attrib::Gen::pvehicle& vehicle, int gear, const Tunings* tunings)
{
    const Attrib::Gen::transmission transmission(vehicle.transmission(0).GetCollection(), 0);
    const Attrib::Gen::engine engine(vehicle.engine(0).GetCollection(), 0);
    const Attrib::Gen::tires tires(vehicle.tires(0).GetCollection(), 0);
    return Speedometer(transmission, engine, tires, engine.RED_LINE(), gear, tunings);
}

float MaximumSpeed(const Attrib::Gen::pvehicle& vehicle, const Tunings* tunings)
{
    const unsigned int forward = NumFowardGears(vehicle);
    if (forward == 0) return 0.0f;
    // Forward gears are numbered from G_FIRST, so six of them end at G_FIRST + 5.
    return MaximumSpeed(vehicle, static_cast<int>(G_FIRST + forward - 1), tunings);
}

// Finds for each gear the rpm to shift up at, and for the gear above it the rpm to shift down at.
// Both arrays need count entries, at least one per gear ratio; otherwise it returns false with
// them zeroed.
bool ShiftPoints(const Attrib::Gen::transmission& transmission, const Attrib::Gen::engine& engine,
                 const Attrib::Gen::induction& induction, float* shift_up, float* shift_down, unsigned int count)
{
    if (shift_up == nullptr) bAssertFail("shift_up!=NULL", KORB_FILE, __LINE__);
    if (shift_down == nullptr) bAssertFail("shift_down!=NULL", KORB_FILE, __LINE__);
    for (unsigned int i = 0; i < count; ++i) shift_up[i] = shift_down[i] = 0.0f;
    const unsigned int n = transmission.Num_GEAR_RATIO();
    if (count < n) return false;
    const float redline = engine.RED_LINE();
    auto wheelTorque = [&](float rpm) {
        // Takes full spool and no tunings, so the shift points do not follow the player's tuning.
        return Torque(engine, rpm) * (1.0f + InductionBoost(engine, induction, rpm, 1.0f, nullptr, nullptr));
    };
    // Written as k + 2 <= n because an unsigned n - 2 would wrap for short tables. It also keeps k
    // + 1 inside the ratio table.
    for (unsigned int k = G_FIRST; k + 2 <= n; ++k) {
        const float a = transmission.GEAR_RATIO(k);
        const float b = transmission.GEAR_RATIO(k + 1);
        const bool usable = std::fabs(a) > 0.00001f;
        // Stands when the next gear never pulls harder before the red line.
        float up = redline - kShiftScanStep;
        float previous = (redline + engine.IDLE()) * 0.5f;
        for (float rpm = previous; rpm < redline; rpm += kShiftScanStep) {
            // After the shift the engine turns at rpm * b / a, and its torque at the wheels scales
            // by the same factor. Measured relative to the current gear, the final drive cancels
            // out.
            const float next = usable ? wheelTorque(rpm * b / a) * b / a : 0.0f;
            if (next > wheelTorque(rpm)) {
                // Steps back to the last rpm tried at which the current gear still pulled at least
                // as hard.
                up = previous;
                break;
            }
            previous = rpm;
        }
        shift_up[k] = up;
        // The rpm the next gear runs at right after the upshift: ratios 3 and 2 with an upshift at
        // 7500 give 5000.
        shift_down[k + 1] = usable ? b * up / a : 0.0f;
    }
    // The last gear has none above it, and the loop does not reach it.
    if (n > 0) shift_up[n - 1] = redline;
    return true;
}

}}  // namespace Physics::Info

// Separate from the UMath::Conversions function of the same name that Speedometer calls; 100 mph
// gives 44.70273 here.
float MPH2MPS(float mph) { return mph * 0.4470273f; }
