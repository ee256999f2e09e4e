#include <gtest/gtest.h>

#include "content/game_content.h"
#include "platform/render/renderer.h"
#include "scenes/animal_model.h"
#include "support/test_world.h"

namespace {

class AnimalModelTest : public engine::testing::TestWorld {};

// Every animal's eyes keep their glint small and on the eye: the glint's mesh is sized in
// metres like every other part, so it must be scaled by the eye, not by the head.
TEST_F(AnimalModelTest, EyeGlintsSitOnTheirEyesInEveryLook) {
    for (const content::AnimalContent& animal : content::Content().animals) {
        engine::GameObject& model = scenes::BuildAnimalModel(
            animal.look, animal.entry->CharacterInfo.Name, nullptr, scenes::ModelOptions{});
        int eyes = 0;
        for (const char* side : {"EyeR", "EyeL"}) {
            engine::Transform* eye = model.transform().Find(std::string("Head/") + side);
            ASSERT_NE(eye, nullptr) << animal.entry->CharacterInfo.Name << " " << side;
            engine::Transform* glint = eye->Find("Shine");
            ASSERT_NE(glint, nullptr) << animal.entry->CharacterInfo.Name;
            const float eyeSize =
                eye->gameObject().GetComponent<engine::Renderer>()->sharedMesh().size.x;
            const float glintSize =
                glint->gameObject().GetComponent<engine::Renderer>()->sharedMesh().size.x;
            EXPECT_LT(glintSize, 0.5f * eyeSize) << animal.entry->CharacterInfo.Name;
            EXPECT_LE(glm::length(glint->position() - eye->position()), 0.5f * eyeSize)
                << animal.entry->CharacterInfo.Name << ": the glint floats off the eye";
            ++eyes;
        }
        EXPECT_EQ(eyes, 2);
        engine::Destroy(model);
        Step();
    }
}

}  // namespace
