#include "app/settled_remote_config.h"

#include <chrono>
#include <future>

#include "platform/runtime/log.h"

namespace app {

void SettledRemoteConfig::CheckDependencies(std::function<void(engine::DependencyStatus)> onDone) {
    auto answered = std::make_shared<std::promise<void>>();
    std::future<void> done = answered->get_future();
    inner_->CheckDependencies([answered, fn = std::move(onDone)](engine::DependencyStatus s) {
        if (fn) fn(s);
        answered->set_value();
    });
    // A service that never answers must not hang the game: after a while boot goes on and
    // the answer comes whenever it comes.
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        engine::Log::Warning("Remote settings: the dependency check has not answered in 10 s");
    }
}

}  // namespace app
