// The product glue's assertion: halts with the condition's text and the
// module that checked it.
#pragma once

#include "core/Korb.hpp"

#define ZYL_AUDIO_ASSERT(cond, text, source) bAssertMsg(cond, "%s (%s)", text, source)
