// The zoo scene (build index 1).
#pragma once

namespace scenes {
void BuildZooScene();
}
