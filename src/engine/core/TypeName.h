#pragma once
// The readable name of a type, without the project namespace: TypeName<lw::GameC>() is "GameC".

#include <string>
#include <string_view>

namespace lw {

template <class T>
constexpr std::string_view RawTypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    size_t start = f.find("T = ") + 4;
    size_t end = f.find_first_of(";]", start);
    return f.substr(start, end - start);
}

template <class T>
std::string TypeName() {
    std::string_view n = RawTypeName<T>();
    if (n.starts_with("lw::")) n.remove_prefix(4);
    return std::string(n);
}

}  // namespace lw
