// Kept apart from Runtime.cpp so that programs that never ask for art do not link the loader.
#include "platform/app/Runtime.hpp"
#include "platform/app/RuntimeImpl.hpp"
#include "platform/art/Library.hpp"

namespace vyra {

Library& Runtime::library()
{
    auto& lib = impl().library;
    if (!lib) lib = std::make_shared<Library>();
    return *lib;
}

} // namespace vyra
