// Component look-ups by type remember, per dynamic type, where the wanted type sits in it;
// these check that what they hand back is the right sub-object, however the classes are
// laid out, and that each call gets the same answer as the first.
#include <vector>

#include "support/test_world.h"

namespace engine {
namespace {

using testing::TestWorld;

struct Labelled {
    virtual ~Labelled() = default;
    virtual int label() const = 0;
};
struct Ballast {
    virtual ~Ballast() = default;
    double weight[3] = {1, 2, 3};
};

class Plain : public Component {};
class First : public Component, public Labelled {
  public:
    int label() const override { return 1; }
};
// The interface sits at another offset here than in First.
class Heavy : public Component, public Ballast, public Labelled {
  public:
    int label() const override { return 2; }
};
class Second : public First {
  public:
    int label() const override { return 3; }
};

std::vector<int> Labels(const GameObject& go) {
    std::vector<int> out;
    go.ForEachComponent<Labelled>([&](const Labelled* l) { out.push_back(l->label()); });
    return out;
}

using ComponentLookupTest = TestWorld;

TEST_F(ComponentLookupTest, CastsFindTheRightPartOfEveryLayout) {
    GameObject& a = Make("a");
    a.AddComponent<Plain>();
    Heavy& heavy = a.AddComponent<Heavy>();
    a.AddComponent<Second>();
    a.AddComponent<First>();
    GameObject& b = Make("b");
    First& first = b.AddComponent<First>();
    b.AddComponent<Heavy>();
    for (int pass = 0; pass < 3; ++pass) {  // the first pass learns, the others recall
        EXPECT_EQ(a.GetComponent<Labelled>(), static_cast<Labelled*>(&heavy));
        EXPECT_EQ(b.GetComponent<Labelled>(), static_cast<Labelled*>(&first));
        EXPECT_EQ(Labels(a), (std::vector<int>{2, 3, 1}));
        EXPECT_EQ(Labels(b), (std::vector<int>{1, 2}));
        EXPECT_EQ(a.GetComponents<First>().size(), 2u);  // Second is a First too
        EXPECT_EQ(a.GetComponent<Second>()->label(), 3);
        EXPECT_EQ(b.GetComponent<Second>(), nullptr);
        EXPECT_EQ(b.GetComponent<Plain>(), nullptr);
        EXPECT_EQ(&a.GetComponent<Ballast>()->weight[2], &heavy.weight[2]);
    }
}

}  // namespace
}  // namespace engine
