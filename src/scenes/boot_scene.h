// The boot scene (build index 0): the loading screen, Loading, and the two service singletons.
#pragma once

namespace scenes {
void BuildBootScene();
}
