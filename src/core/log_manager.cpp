/*
 * Appends the name of the game object or component behind a message; a null or other object leaves
 * the text unchanged.
 */
#include "core/log_manager.h"

namespace Kovex::Base {

std::string LogManager::WithContext(std::string_view message, const engine::Object* context) {
    std::string text(message);
    if (const auto* go = dynamic_cast<const engine::GameObject*>(context)) {
        text += " (" + go->name() + ")";
    } else if (const auto* c = dynamic_cast<const engine::Component*>(context)) {
        text += " (" + c->name() + ")";
    }
    return text;
}

}  // namespace Kovex::Base
