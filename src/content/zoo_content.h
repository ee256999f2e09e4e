// The zoo's content: the five plots' tables (LandData), the zoo camera's sensitivities, zoom
// and pan limits and tutorial target, and each animal's zoo behaviour (walks or stands, and
// its coins per minute to its plot's animal bonus). Read from content/zoo.json; every animal
// of the collection needs an entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json_errors.h"
#include "platform/runtime/math.h"
#include "zoo/land_data.h"

namespace content {

struct ZooCameraTuning {
    float moveSensivity = 40;
    float zoomSensivily = 4;
    engine::Vector2 limitZoomCam{10, 34};
    engine::Vector2 limitPosXCam{-6, 46};
    engine::Vector2 limitPosZCam{-20, 10};
    engine::Vector3 startPosition{0, 22, -14};
    engine::Vector3 tutorialTarget{0, 18, -12};  // over plot 0
};

struct ZooAnimal {
    int32_t ID = 0;
    bool IsMove = true;
    float IdleCost = 0;
};

struct ZooContent {
    static constexpr int32_t kLandCount = 5;

    std::vector<LandDataRef> lands;  // by id, 0 to 4
    float landSpacing = 12;          // metres between plot centres along x
    ZooCameraTuning camera;
    std::vector<ZooAnimal> animals;

    const ZooAnimal* Animal(int32_t id) const;
};

// Reads content/zoo.json; `animalIds` are the collection's ids, each of which needs exactly one
// zoo entry. Problems go to errors.
ZooContent LoadZooContent(const std::string& contentDir, const std::vector<int32_t>& animalIds,
                          engine::JsonErrors& errors);

// The shipped zoo content, loaded on first use with the game's content (problems logged once).
const ZooContent& Zoo();

}  // namespace content
