// ExtensionClass::Shuffle returns a shuffled copy of a list (Fisher-Yates from the back,
// drawing n-1 numbers through the game's random generator); the input is left unchanged.
#pragma once

#include <utility>
#include <vector>

#include "platform/runtime/random.h"

namespace Kovex::Base {

class ExtensionClass {
  public:
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list) {
        std::vector<T> copy(list.begin(), list.end());
        int32_t n = static_cast<int32_t>(copy.size());
        while (n > 1) {
            const int32_t k = engine::Random::Range(0, n);
            --n;
            std::swap(copy[static_cast<size_t>(k)], copy[static_cast<size_t>(n)]);
        }
        return copy;
    }
};

}  // namespace Kovex::Base
