// The output interface of the middleware's XML writer.
#pragma once

#include <cstddef>

namespace qv {
namespace core {
namespace xml {

class Writer {
public:
    class IOutput {
    public:
        virtual ~IOutput() {}
        // Output objects are given back to the default core allocator.
        static void operator delete(void* block, size_t);
    };
};

}  // namespace xml
}  // namespace core
}  // namespace qv
