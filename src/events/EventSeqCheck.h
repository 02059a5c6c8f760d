// Checks an event-sequence image before its references are resolved: every
// count, offset, size and reference of its records must fit the records and
// the image, so that resolving and playing it never reads or writes outside.
#pragma once

#include <cstdint>
#include "events/EventSysPipe.h"

namespace EventSys {
namespace Data {

struct EventSeqCheckResult {
    const char* error = nullptr;  // null when the image is sound
    uint32_t tag = 0;             // the record at fault
};

// `root` has its offsets resolved (Pipe::Group::Deserialize) and its tag
// references not yet resolved.
EventSeqCheckResult CheckEventSequenceImage(const Pipe::Group* root);

// The name of the image's first engine when it can be read, else "?".
const char* FirstEngineName(const Pipe::Group* root);

}  // namespace Data
}  // namespace EventSys
