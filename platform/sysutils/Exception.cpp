/*
 * Turns the run-time type of an exception into a readable class name, using the C++ ABI's
 * demangler and falling back to the raw type name.
 */
#include "platform/sysutils/Exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so the owner must release it with free.
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      &std::free);
    std::string name = (status == 0 && plain) ? plain.get() : mangled;
    // A class inside a namespace is known by its own name.
    const auto colon = name.rfind("::");
    // Skips both colons: "std::runtime_error" gives "runtime_error".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

std::string Exception::ClassName() const {
    return Demangle(typeid(*this).name());
}

std::string ExceptionClassName(const std::exception& error) {
    return Demangle(typeid(error).name());
}
