// Callbacks that outlive their owner safely: Bind(this, &T::Method) gives a callable that does
// nothing once the owner's object is destroyed. Use it whenever a handler is handed to a
// service (ads, remote settings) that may call back after a scene change.
#pragma once

#include <functional>
#include <string>

#include "platform/runtime/object.h"

namespace Kovex::Base {

template <class T>
std::function<void()> Bind(T* owner, void (T::*method)()) {
    engine::Ref<T> ref(owner);
    return [ref, method] {
        if (T* t = ref.get()) (t->*method)();
    };
}

template <class T>
std::function<void(const std::string&)> Bind(T* owner, void (T::*method)(const std::string&)) {
    engine::Ref<T> ref(owner);
    return [ref, method](const std::string& text) {
        if (T* t = ref.get()) (t->*method)(text);
    };
}

}  // namespace Kovex::Base
