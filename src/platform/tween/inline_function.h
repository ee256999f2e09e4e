// InlineFunction: a callable stored inside the object itself (no heap) when it fits in
// Capacity bytes, which covers the usual lambdas ([this], [this, ptr], a std::function).
// Larger callables still work but go to the heap. It is neither copyable nor movable: it
// lives in pooled storage and is filled in place with emplace().
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 40>
class InlineFunction;

template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
  public:
    static constexpr std::size_t kAlign = alignof(void*);

    // True when a callable of type F is stored without a heap allocation.
    template <class F>
    static constexpr bool fitsInline = sizeof(F) <= Capacity &&
                                       alignof(F) <= kAlign&& std::is_nothrow_destructible_v<F>;

    InlineFunction() = default;
    ~InlineFunction() { reset(); }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;

    template <class F>
    void emplace(F&& f) {
        using Fn = std::decay_t<F>;
        reset();
        if constexpr (std::is_pointer_v<Fn> || IsStdFunction<Fn>::value) {
            if (!f) return;  // an empty std::function or a null pointer clears
        }
        if constexpr (fitsInline<Fn>) {
            ::new (static_cast<void*>(buffer_)) Fn(std::forward<F>(f));
            invoke_ = [](void* p, Args... args) -> R {
                return (*static_cast<Fn*>(p))(std::forward<Args>(args)...);
            };
            destroy_ = [](void* p) { static_cast<Fn*>(p)->~Fn(); };
            small_ = sizeof(Fn) <= kSmall && std::is_trivially_copyable_v<Fn>;
        } else {
            Fn* heap = new Fn(std::forward<F>(f));
            ::new (static_cast<void*>(buffer_)) Fn*(heap);
            invoke_ = [](void* p, Args... args) -> R {
                return (**static_cast<Fn**>(p))(std::forward<Args>(args)...);
            };
            destroy_ = [](void* p) { delete *static_cast<Fn**>(p); };
        }
    }
    void emplace(std::nullptr_t) { reset(); }

    void reset() {
        if (!destroy_) return;
        auto destroy = destroy_;
        destroy_ = nullptr;
        invoke_ = nullptr;
        small_ = false;
        destroy(buffer_);
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(Args... args) { return invoke_(buffer_, std::forward<Args>(args)...); }

    // A callable of at most kSmall bytes that is trivially copyable may be copied out as bytes
    // and called on the copy (a hot loop keeps it beside its own data), and copied back.
    static constexpr std::size_t kSmall = 8;
    using Invoker = R (*)(void*, Args...);
    bool small() const { return small_; }
    Invoker invoker() const { return invoke_; }
    void* storage() { return buffer_; }

  private:
    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class Sig>
    struct IsStdFunction<std::function<Sig>> : std::true_type {};

    alignas(kAlign) unsigned char buffer_[Capacity];
    R (*invoke_)(void*, Args...) = nullptr;
    void (*destroy_)(void*) = nullptr;
    bool small_ = false;
};

}  // namespace engine
