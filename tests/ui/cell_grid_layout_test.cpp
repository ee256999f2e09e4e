#include "ui/cell_grid_layout.h"

#include <string>
#include <vector>

#include "platform/ui/ui_fixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Rebuilds the grid's cells in its Update, as a list refreshed when its panel opens: the old
// cells are destroyed (freed at the end of the frame) and new ones made at once.
class Rebuilder : public engine::Component {
  public:
    engine::Transform* grid = nullptr;
    std::vector<GameObject*> cells;
    int32_t count = 0;
    bool rebuild = false;

    void Make() {
        for (GameObject* c : cells)
            engine::Destroy(*c);
        cells.clear();
        for (int32_t i = 0; i < count; ++i)
            cells.push_back(&GameObject::CreateWith<RectTransform>("Cell", grid));
    }

  protected:
    void Update() override {
        if (!rebuild) return;
        rebuild = false;
        Make();
    }
};

using CellGridLayoutTest = engine::testing::UiTest;

TEST_F(CellGridLayoutTest, CellsMadeInTheFrameTheOldOnesAreDestroyedTakeTheFirstSlots) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& content = MakeBox("Content", canvas, {0, 0, 1080, 1920});
    CellGridLayout& grid = content.AddComponent<CellGridLayout>();
    grid._columns = 2;
    Rebuilder& list = canvas.AddComponent<Rebuilder>();
    list.grid = &content.transform();
    list.count = 3;
    list.Make();
    Step();
    std::vector<Vector2> slots;
    for (GameObject* c : list.cells)
        slots.push_back(Rt(*c).anchoredPosition());
    ASSERT_NE(slots[0], slots[2]) << "three different slots";

    list.rebuild = true;
    Step();  // rebuilt in Update, laid out in LateUpdate, the old cells freed at the end
    ASSERT_EQ(list.cells.size(), 3u);
    for (size_t i = 0; i < slots.size(); ++i) {
        const Vector2 at = Rt(*list.cells[i]).anchoredPosition();
        EXPECT_FLOAT_EQ(at.x, slots[i].x) << "cell " << i;
        EXPECT_FLOAT_EQ(at.y, slots[i].y) << "cell " << i;
    }
}

}  // namespace
