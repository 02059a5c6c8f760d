// The XML writer's output interface: its objects go back to the default
// core allocator.
#include "platform/middleware/QvXmlWriter.h"

#include "core/qx/QxAllocator.h"

namespace qv {
namespace core {
namespace xml {

void Writer::IOutput::operator delete(void* block, size_t)
{
    Qx::Allocator::ICoreAllocator::GetDefaultAllocator()->Free(block, 0);
}

}  // namespace xml
}  // namespace core
}  // namespace qv
