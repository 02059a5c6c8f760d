// Tag references of pipe data: per-type resolvers that turn tag words in a
// resolved image into pointers, and the section-sizes item.
#pragma once

#include <cstdint>
#include "events/EventSysPipe.h"

namespace EventSys {
namespace Data {

typedef void (*TagResolverFunc)(Pipe::Data* data, const Pipe::Group* group);

struct TagResolverNode {
    uint32_t fTag;
    TagResolverFunc fFunc;
};

constexpr unsigned int kMaxTagResolvers = 16;

// Builds the resolver table (once).
void Init();
// Adds a resolver for a data type; only before the table is sorted.
void AddDataTagResolver(uint32_t tag, TagResolverFunc function);
// Resolves every tag reference of a resolved image; the last word of the
// root's 'Sect' item, or 0 without one.
uint32_t ResolveTagReferences(const Pipe::Group* root, uint32_t delta);
// One reference word, relative to the group holding its item: 0 stays null,
// 0xFFFFFFFF is the group, a tag the payload of the group's item of that tag.
void TagReference(uint32_t* word, const Pipe::Group* group);

// The walk that resolves every item of each group it enters.
class Resolver : public Pipe::Processor {
public:
    explicit Resolver(uint32_t delta) : fDeltaAddress(delta) {}
    bool StartGroup(const Pipe::Group* group) override;

    uint32_t fDeltaAddress;
};

}  // namespace Data
}  // namespace EventSys
