/*
 * Turns boot.json into a BootContent, handing problems to the caller's errors instead of stopping.
 */
#include "content/boot_content.h"

#include "content/content_readers.h"
#include "platform/json/json_file.h"

namespace content {

BootContent LoadBootContent(const std::string& contentDir, engine::JsonErrors& errors) {
    BootContent boot;
    const std::string file = contentDir + "/boot.json";
    const auto doc = engine::LoadJsonFile(file, errors);
    if (!doc) return boot;
    engine::JsonReader root(*doc, "content/boot.json", errors);
    boot.timeFakeLoadingScene = root.Field("timeFakeLoadingScene").Float(0.1f, 30);
    // ReadCurve falls back to a linear curve when it finds no usable key, so the EaseInOut default
    // survives only a failed load.
    boot.curveLoad = ReadCurve(root.Field("curveLoad"));
    root.RejectUnknownKeys({"timeFakeLoadingScene", "curveLoad"});
    return boot;
}

}  // namespace content
