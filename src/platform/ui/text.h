// Text: a label. Font size in canvas units (the renderer scales it with the canvas). Text
// is not a raycast target unless asked, so labels on buttons do not take the button's hits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text() : Graphic(false) {}

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    int32_t fontSize() const { return fontSize_; }
    void SetFontSize(int32_t s) { fontSize_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    bool bold() const { return bold_; }
    void SetBold(bool b) { bold_ = b; }
    // Wrap lines at the rectangle's width; else a line runs past it.
    bool wrap() const { return wrap_; }
    void SetWrap(bool w) { wrap_ = w; }
    // An outline round the glyphs, `outlineWidth` canvas units wide (0 = none).
    Color outlineColor() const { return outlineColor_; }
    void SetOutlineColor(Color c) { outlineColor_ = c; }
    float outlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float w) { outlineWidth_ = w; }

  private:
    std::string text_;
    int32_t fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool bold_ = false;
    bool wrap_ = true;
    Color outlineColor_ = Color::Black();
    float outlineWidth_ = 0;
};

}  // namespace engine
