// Installs the tag-reference resolvers of event-sequence records.
#pragma once

namespace EventSys {
namespace Data {

// Adds the resolvers of 'eE', 'eS', 'eT', 'eA', 'sf' and 'el' records.
void AddEventSequenceResolvers();

}  // namespace Data
}  // namespace EventSys
