// FastCast<T>(p): dynamic_cast<T*>(p) for the runtime's hot look-ups (components by type,
// RectTransform among transforms), remembered per dynamic type.
//
// libstdc++'s dynamic_cast walks the class hierarchy comparing type names with strcmp, which
// made component look-ups the largest cost of a UI frame. Where T sits inside an object of a
// given most-derived type never changes, so the first cast from each dynamic type is made
// with dynamic_cast and its outcome (T's offset from the complete object, or none) kept in a
// small per-T, per-thread table keyed by the type_info address; later casts from that type
// are a table read and an add. A collision only costs one more real dynamic_cast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace fast_cast_detail {

struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool matches = false;
};

constexpr size_t kEntries = 32;  // distinct dynamic types remembered per target type

inline size_t Bucket(const std::type_info* type) {
    const auto bits = reinterpret_cast<uintptr_t>(type);
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 59) % kEntries;
}

// The first cast from a dynamic type: made for real, and its outcome kept.
template <class Target, class Base>
[[gnu::noinline]] Target* Learn(Base* base, Entry& e, const std::type_info* type, char* whole) {
    Target* cast = dynamic_cast<Target*>(base);
    e.type = type;
    e.matches = cast != nullptr;
    e.offset = cast ? reinterpret_cast<char*>(cast) - whole : 0;
    return cast;
}

}  // namespace fast_cast_detail

template <class T, class From>
inline T* FastCast(From* from) {
    static_assert(std::is_polymorphic_v<From>);
    using Target = std::remove_cv_t<T>;
    using Base = std::remove_cv_t<From>;
    if constexpr (std::is_base_of_v<Target, Base>) {
        return from;  // an upcast needs no look-up
    } else {
        if (!from) return nullptr;
        Base* base = const_cast<Base*>(from);
        const std::type_info* type = &typeid(*base);
        if constexpr (std::is_base_of_v<Base, Target>) {
            if (type == &typeid(Target)) return static_cast<Target*>(base);  // exactly a T
        }
        thread_local fast_cast_detail::Entry table[fast_cast_detail::kEntries];
        fast_cast_detail::Entry& e = table[fast_cast_detail::Bucket(type)];
        char* whole = static_cast<char*>(dynamic_cast<void*>(base));
        if (e.type != type) return fast_cast_detail::Learn<Target>(base, e, type, whole);
        return e.matches ? reinterpret_cast<Target*>(whole + e.offset) : nullptr;
    }
}

}  // namespace engine
