// GameWorld: a TestWorld with the game around it: an in-memory save store, local services
// with analytics kept in memory, and every scene registered.
#pragma once

#include <string>
#include <vector>

#include "platform/services/services.h"
#include "platform/store/memory_key_value_store.h"
#include "platform/store/prefs.h"
#include "scenes/scene_registry.h"
#include "support/test_world.h"

namespace engine::testing {

class GameWorld : public TestWorld {
  protected:
    GameWorld() {
        Prefs::SetStore(&store);
        LocalServiceOptions options;
        options.ads.latency = 0.1f;
        options.ads.duration = 1.0f;
        Services::Get().InstallLocal(options);
        scenes::RegisterScenes(runtime());
    }
    // What boot does for analytics: without it the services drop their events.
    void StartAnalytics() {
        AttributionConfig config;
        config.appToken = "abcdef123456";
        Services::Get().attribution().Start(config);
        Services::Get().progression().Initialize();
    }
    void TearDown() override {
        TestWorld::TearDown();
        Prefs::SetStore(nullptr);
    }

    std::vector<std::string> AnalyticsLines() { return Services::Get().analyticsLog().lines(); }
    // Lines that contain every fragment.
    size_t CountAnalytics(std::initializer_list<std::string> fragments) {
        size_t n = 0;
        for (const auto& line : AnalyticsLines()) {
            bool all = true;
            for (const auto& f : fragments)
                all = all && line.find(f) != std::string::npos;
            n += all ? 1 : 0;
        }
        return n;
    }
    // Steps until the condition holds or `seconds` of loop time pass; true when it held.
    template <class Pred>
    bool StepUntil(Pred pred, double seconds = 10) {
        const int frames = static_cast<int>(seconds / delta());
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    MemoryKeyValueStore store;
};

}  // namespace engine::testing
