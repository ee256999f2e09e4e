/*
 * Builds and clones materials, taking ids from one atomic counter so concurrent construction
 * cannot repeat one.
 */
#include "platform/render/material.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<int32_t> nextMaterialId{1};
}

Material::Material(Color color, std::string name)
    : id_(nextMaterialId++), name_(std::move(name)), color_(color) {}

std::shared_ptr<Material> Material::Create(Color color, std::string name) {
    return std::make_shared<Material>(color, std::move(name));
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(color_, name_ + " (Instance)");
    // The constructor covers only colour and name; any further look field must be copied here.
    copy->emissionColor_ = emissionColor_;
    copy->emissionEnabled_ = emissionEnabled_;
    copy->isInstance_ = true;
    return copy;
}

}  // namespace engine
