// Material: how a renderer's surface looks: a colour (alpha below 1 draws blended) and an
// optional emission colour. Materials are shared between renderers; Renderer::material()
// clones the shared one on first access so a change touches one renderer only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/math.h"

namespace engine {

class Material {
  public:
    explicit Material(Color color = Color::White(), std::string name = "Material");
    static std::shared_ptr<Material> Create(Color color = Color::White(),
                                            std::string name = "Material");

    // Unique within the process; a clone gets a new one.
    int32_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    // Emission adds its colour to the lit surface when enabled.
    bool emissionEnabled() const { return emissionEnabled_; }
    void SetEmissionEnabled(bool enabled) { emissionEnabled_ = enabled; }
    Color emissionColor() const { return emissionColor_; }
    void SetEmissionColor(Color color) { emissionColor_ = color; }

    // True for a renderer's own copy made by Renderer::material().
    bool isInstance() const { return isInstance_; }
    // A copy with the same look, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

  private:
    int32_t id_;
    std::string name_;
    Color color_;
    Color emissionColor_ = Color::Black();
    bool emissionEnabled_ = false;
    bool isInstance_ = false;
};

}  // namespace engine
