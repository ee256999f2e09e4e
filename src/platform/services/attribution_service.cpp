/*
 * Names an attribution environment in lower case; any value but Production gives "sandbox".
 */
#include "platform/services/attribution_service.h"

namespace engine {

const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

}  // namespace engine
