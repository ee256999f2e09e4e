// A level scene (build indexes 2 to 37): level n plays in scene n % 36 + 2.
#pragma once

namespace scenes {
void BuildLevelScene(int buildIndex);
}
