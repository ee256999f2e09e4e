/*
 * Converts JSON nodes into curves, colours and vectors. Each reader reports a malformed value
 * through its node and still returns something usable, so a caller can go on to the next field and
 * collect more errors in one run.
 */
#include "content/content_readers.h"

#include <fmt/format.h>

#include <cstdlib>
#include <limits>

namespace content {

engine::AnimationCurve ReadCurve(const engine::JsonReader& node) {
    std::vector<engine::Keyframe> keys;
    float lastTime = -std::numeric_limits<float>::infinity();
    for (const engine::JsonReader& key : node.Array(1, 64)) {
        const auto parts = key.Array(2, 4);
        if (parts.size() != 2 && parts.size() != 4) {
            // Stays quiet for an empty list; only a wrong non-empty length, in effect three parts,
            // gets this message.
            if (!parts.empty()) key.Error("expected [time, value] or [time, value, in, out]");
            continue;
        }
        engine::Keyframe k;
        k.time = parts[0].Float();
        k.value = parts[1].Float();
        if (parts.size() == 4) {
            k.inTangent = parts[2].Float();
            k.outTangent = parts[3].Float();
        }
        // Equal times are rejected too. The key is still kept, and later keys are compared with
        // it.
        if (k.time <= lastTime) key.Error("expected key times in increasing order");
        lastTime = k.time;
        keys.push_back(k);
    }
    return keys.empty() ? engine::AnimationCurve::Linear(0, 0, 1, 1)
                        : engine::AnimationCurve(std::move(keys));
}

namespace {
bool ParseHexColor(const std::string& text, engine::Color* out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    // Seven characters give i = 0 to 2, leaving alpha at 255; nine give i = 0 to 3, so alpha is
    // read as well.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string byte = text.substr(1 + i * 2, 2);
        char* end = nullptr;
        const unsigned long parsed = std::strtoul(byte.c_str(), &end, 16);
        if (end != byte.c_str() + 2) return false;
        v[i] = static_cast<unsigned>(parsed);
    }
    *out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
}
}  // namespace

engine::Color ReadColor(const engine::JsonReader& node) {
    const std::string text = node.String();
    engine::Color c;
    // Only a present string gets the format error. On failure c keeps its default, because
    // ParseHexColor writes to it only on success.
    if (node.present() && node.node()->is_string() && !ParseHexColor(text, &c)) {
        node.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    return c;
}

engine::Color ReadColorOr(const engine::JsonReader& node, engine::Color fallback) {
    return node.present() ? ReadColor(node) : fallback;
}

engine::Vector3 ReadVector3(const engine::JsonReader& node) {
    const auto parts = node.Array(3, 3);
    if (parts.size() != 3) return {0, 0, 0};
    return {parts[0].Float(), parts[1].Float(), parts[2].Float()};
}

engine::Vector2 ReadVector2(const engine::JsonReader& node) {
    const auto parts = node.Array(2, 2);
    if (parts.size() != 2) return {0, 0};
    return {parts[0].Float(), parts[1].Float()};
}

}  // namespace content
