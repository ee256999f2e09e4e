// UiEvent: the listener list of a control (Button::onClick, Toggle::onValueChanged).
// Listeners run in the order they were added; a listener may add or remove listeners while
// the event runs (the change applies from the next Invoke).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int32_t AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int32_t id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int32_t listenerCount() const { return static_cast<int32_t>(listeners_.size()); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot)
            e.listener(args...);
    }

  private:
    struct Entry {
        int32_t id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int32_t lastId_ = 0;
};

}  // namespace engine
