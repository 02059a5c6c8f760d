// The damage campaign's fixed sample: one variant of each kind, each on the
// file and at the place where that kind once did harm.
#pragma once

#include <string>
#include <vector>

#include "lib/DiscDamage.h"

std::vector<DamageVariant> DamageSample(const std::string& discDir);
