/*
 * Maps an animator state's name to a kind of motion, and that kind plus the time in the state to
 * an offset matrix and a white flash. PoseKindOf picks the kind and PoseFor computes the pose;
 * both are pure functions with no memory between frames. Looping kinds (idle, run, celebrate)
 * follow the seconds, while attack, hit and die follow the normalized time and settle once it
 * passes 1.
 */
#include "frontend/sdl/model_pose.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace frontend {

using engine::Matrix4;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;

bool Contains(const std::string& lower, std::string_view word) {
    return lower.find(word) != std::string::npos;
}

// Eases between 0 and 1 with zero slope at both ends: 0.25 gives about 0.16 and 0.5 gives 0.5.
// Input outside the range is clamped, so callers may pass times scaled past 1.
float SmoothStep01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

PoseKind PoseKindOf(std::string_view stateName) {
    std::string lower(stateName);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Rule {
        PoseKind kind;
        std::array<std::string_view, 6> words;
    };
    // Attack before hit: "HitAttack" is an attack; death before hit ("DeathHit").
    static const Rule rules[] = {
        {PoseKind::Die, {"die", "death", "dead", "lose", "", ""}},
        {PoseKind::Attack, {"attack", "bite", "punch", "kick", "strike", "shoot"}},
        {PoseKind::Hit, {"hit", "hurt", "damage", "stun", "", ""}},
        {PoseKind::Run, {"run", "walk", "move", "chase", "", ""}},
        {PoseKind::Celebrate, {"win", "victory", "dance", "happy", "celebrate", "jump"}},
        {PoseKind::Idle, {"idle", "rest", "sleep", "stand", "breath", ""}},
    };
    if (lower.empty()) return PoseKind::Idle;
    // The first rule with a word found anywhere in the name wins, so the order of the rules
    // decides names that hold several words: "RunAttack" is an attack because that rule stands
    // before the run.
    for (const Rule& rule : rules) {
        for (std::string_view word : rule.words) {
            // The lists are padded with empty words to a fixed size. An empty word is found in
            // every string, so without this test the first rule would match any name.
            if (!word.empty() && Contains(lower, word)) return rule.kind;
        }
    }
    return PoseKind::None;
}

ModelPose PoseFor(PoseKind kind, float seconds, float normalized) {
    ModelPose pose;
    Matrix4& m = pose.offset;
    switch (kind) {
        case PoseKind::None:
            break;
        case PoseKind::Idle: {
            // One breath takes 1.8 seconds. The height varies by 3% while the width varies by 1.2%
            // the other way, so the body seems to keep its volume.
            const float breath = std::sin(seconds * 2 * kPi / 1.8f);
            m = glm::scale(Matrix4(1),
                           Vector3(1 - 0.012f * breath, 1 + 0.03f * breath, 1 - 0.012f * breath));
            break;
        }
        case PoseKind::Run: {
            const float step = seconds * 2 * kPi * 2.4f;
            // The absolute value turns 2.4 cycles a second into 4.8 bounces.
            const float bounce = std::abs(std::sin(step));
            m = glm::translate(Matrix4(1), Vector3(0, 0.12f * bounce, 0));
            m = glm::rotate(m, 8.0f * engine::math::kDeg2Rad, Vector3(1, 0, 0));
            m = glm::rotate(m, 5.0f * engine::math::kDeg2Rad * std::sin(step * 0.5f),
                            Vector3(0, 0, 1));
            // Matrices multiply on the right, so a vertex is squashed first, then swayed, leaned
            // and lifted. The squash is strongest on the ground: at bounce 0 the height is 0.94
            // and the width 1.04.
            m = glm::scale(m, Vector3(1 + 0.04f * (1 - bounce), 1 - 0.06f * (1 - bounce),
                                      1 + 0.04f * (1 - bounce)));
            break;
        }
        case PoseKind::Attack: {
            const float t = std::clamp(normalized, 0.0f, 1.0f);
            // Wind up a little, lunge, come back.
            const float lunge = std::sin(kPi * t) - 0.25f *
                                                        std::sin(2 * kPi * std::min(t * 2, 1.0f)) *
                                                        (t < 0.5f ? 1.0f : 0.0f);
            m = glm::translate(Matrix4(1), Vector3(0, 0.05f * std::sin(kPi * t), 0.45f * lunge));
            m = glm::rotate(m, 12.0f * engine::math::kDeg2Rad * std::sin(kPi * t),
                            Vector3(1, 0, 0));
            break;
        }
        case PoseKind::Hit: {
            const float t = std::clamp(normalized, 0.0f, 1.0f);
            // The flash starts at 0.75 and is gone at t = 0.625, before the knock has ended.
            pose.flash = 0.75f * (1 - SmoothStep01(t * 1.6f));
            const float knock = std::sin(kPi * t);
            m = glm::translate(Matrix4(1), Vector3(0, 0, -0.2f * knock));
            m = glm::rotate(m, -10.0f * engine::math::kDeg2Rad * knock, Vector3(1, 0, 0));
            m = glm::scale(m, Vector3(1 + 0.08f * knock, 1 - 0.1f * knock, 1 + 0.08f * knock));
            break;
        }
        case PoseKind::Die: {
            // The fall is complete at a normalized time of about 0.71; the clamp in SmoothStep01
            // then keeps the body down.
            const float t = SmoothStep01(normalized * 1.4f);
            m = glm::rotate(Matrix4(1), 90.0f * engine::math::kDeg2Rad * t, Vector3(0, 0, 1));
            m = glm::scale(m, Vector3(1, 1 - 0.1f * t, 1));
            break;
        }
        case PoseKind::Celebrate: {
            // Gives 2.8 hops a second; the tilt below runs at half the base rate, so one full
            // swing spans four hops.
            const float hop = std::abs(std::sin(seconds * 2 * kPi * 1.4f));
            m = glm::translate(Matrix4(1), Vector3(0, 0.3f * hop, 0));
            m = glm::rotate(m, 10.0f * engine::math::kDeg2Rad * std::sin(seconds * 2 * kPi * 0.7f),
                            Vector3(0, 0, 1));
            break;
        }
    }
    return pose;
}

}  // namespace frontend
