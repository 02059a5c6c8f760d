// The vehicle behaviours the factory makes by name, registered together in
// the catalogue's order so that the order does not hang on how the units
// happen to be linked.
#include "vehicle/EngineRacer.h"
#include "vehicle/Effects.h"
#include "vehicle/ResetCar.h"
#include "vehicle/SoundCar.h"

namespace {

Behavior::Prototype gEffectsVehicle(UCrc32("EffectsVehicle"), EffectsVehicle::Construct);
Behavior::Prototype gEffectsCar(UCrc32("EffectsCar"), EffectsCar::Construct);
Behavior::Prototype gEffectsPlayer(UCrc32("EffectsPlayer"), EffectsPlayer::Construct);
Behavior::Prototype gEffectsSmackable(UCrc32("EffectsSmackable"), EffectsSmackable::Construct);
Behavior::Prototype gEffectsFragment(UCrc32("EffectsFragment"), EffectsFragment::Construct);
Behavior::Prototype gEngineRacer(UCrc32("EngineRacer"), EngineRacer::Construct);
Behavior::Prototype gSoundTraffic(UCrc32("SoundTraffic"), SoundTraffic::Construct);
Behavior::Prototype gSoundCop(UCrc32("SoundCop"), SoundCop::Construct);
Behavior::Prototype gSoundRacer(UCrc32("SoundRacer"), SoundRacer::Construct);
Behavior::Prototype gResetCar(UCrc32("ResetCar"), ResetCar::Construct);

}  // namespace
