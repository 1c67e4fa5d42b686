/*
 * Sets the UI size from the test parameter, starts the game and drives it by script through five
 * screens. On each, the live object tree of the active scene is walked into two lists, widgets and
 * texts, whose screen rectangles are then tested. Both lists are held against the window, but only
 * widgets against each other. The UI size outlives the host, so it is set before the game starts
 * and put back after it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_screen.h"
#include "support/game_scene_fixture.h"

namespace app {
namespace {

struct Shape {
  int width;
  int height;
};

// The path serves the failure messages only. The object is a borrowed pointer, good only while its
// scene stays loaded, so a list must not be kept across a script that changes scene.
struct Control {
  std::string path;
  engine::Rect rect;
  const engine::GameObject* object;
};

// Recursion puts the root first, giving "/Canvas/Tiles/Chapter1", the same form the script's click
// command takes.
std::string pathOf(const engine::GameObject& object) {
  const engine::GameObject* parent = object.parent();
  return (parent != nullptr ? pathOf(*parent) : std::string()) + "/" + object.name();
}

// The climb starts at the parent, so an object does not count as its own ancestor.
bool isAncestor(const engine::GameObject* ancestor, const engine::GameObject* object) {
  for (const engine::GameObject* o = object->parent(); o != nullptr; o = o->parent()) {
    if (o == ancestor) {
      return true;
    }
  }
  return false;
}

// More than a hairline in common.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
  // Shared edges and rounding must not count as a clash. With a ending at 100, a b starting at 99
  // passes (99 + 1 is not below 100), while one starting at 98 overlaps, provided the other axis
  // does too.
  constexpr float kHairline = 1;
  return a.xMin() + kHairline < b.xMax() && b.xMin() + kHairline < a.xMax() &&
         a.yMin() + kHairline < b.yMax() && b.yMin() + kHairline < a.yMax();
}

bool encloses(const engine::Rect& outer, const engine::Rect& inner) {
  // Here the tolerance works the other way: an outer span of 0 to 100 still encloses an inner one
  // of -1 to 101.
  constexpr float kHairline = 1;
  return outer.xMin() <= inner.xMin() + kHairline && outer.yMin() <= inner.yMin() + kHairline &&
         outer.xMax() + kHairline >= inner.xMax() && outer.yMax() + kHairline >= inner.yMax();
}

// What the player sees and acts on: every live widget, and every text outside a widget.
void collect(const engine::GameObject& object, std::vector<Control>& widgets,
             std::vector<Control>& texts, bool insideWidget) {
  // The walk ends here for the whole subtree, so nothing under a hidden panel is measured.
  if (!object.activeInHierarchy()) {
    return;
  }
  const auto* rect = object.getComponent<engine::RectTransform>();
  const auto* widget = object.getComponent<engine::Selectable>();
  // A disabled Selectable is not a widget, so the texts below it are checked on their own.
  const bool isWidget = widget != nullptr && widget->enabled() && rect != nullptr;
  if (isWidget) {
    widgets.push_back({pathOf(object), rect->screenRect(), &object});
  }
  const auto* text = object.getComponent<engine::Text>();
  if (!insideWidget && text != nullptr && text->enabled() && !text->text().empty() &&
      rect != nullptr) {
    texts.push_back({pathOf(object), rect->screenRect(), &object});
  }
  for (const auto& child : object.children()) {
    // The flag passes down through every level, which keeps a button's label out of the texts
    // however deep it sits. Nested widgets are still collected.
    collect(*child, widgets, texts, insideWidget || isWidget);
  }
}

// Every screen of the game at window shapes from a small laptop to a portrait monitor: each
// control lies inside the window and no two widgets cover each other.
class WindowShapesTest : public support::GameSceneFixture,
                         public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    engine::UiScreen::setSize(GetParam().width, GetParam().height);
    startHost();
  }
  void TearDown() override {
    // The host goes first, so the running game does not see the size change back.
    host_.reset();
    engine::UiScreen::setSize(engine::UiScreen::kDefaultWidth, engine::UiScreen::kDefaultHeight);
  }

  void expectLaidOut(const std::string& screen) {
    std::vector<Control> widgets;
    std::vector<Control> texts;
    for (const auto& root : host_->scenes().activeScene().roots()) {
      collect(*root, widgets, texts, false);
    }
    // With no widgets the loops below would pass without checking anything. ASSERT leaves this
    // helper only; the test goes on to the next screen.
    ASSERT_FALSE(widgets.empty()) << screen;
    const engine::Rect window(0, 0, static_cast<float>(GetParam().width),
                              static_cast<float>(GetParam().height));
    // Allows for rounding: in a window 800 wide, a right edge at 800.4 passes and one at 800.6
    // fails.
    constexpr float kSlack = 0.5f;
    const auto inside = [&](const Control& c) {
      return c.rect.xMin() >= window.xMin() - kSlack && c.rect.yMin() >= window.yMin() - kSlack &&
             c.rect.xMax() <= window.xMax() + kSlack && c.rect.yMax() <= window.yMax() + kSlack;
    };
    for (const std::vector<Control>* list : {&widgets, &texts}) {
      for (const Control& c : *list) {
        EXPECT_TRUE(inside(c)) << screen << ": " << c.path << " at " << c.rect.x << "," << c.rect.y
                               << " size " << c.rect.width << "x" << c.rect.height;
      }
    }
    for (std::size_t i = 0; i < widgets.size(); ++i) {
      // Starting at i + 1 takes each pair once and never sets a widget against itself.
      for (std::size_t j = i + 1; j < widgets.size(); ++j) {
        const Control& a = widgets[i];
        const Control& b = widgets[j];
        // A widget inside another one, or a cover laid over a whole widget (a lock over a
        // locked chapter), is meant to be there.
        if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object) ||
            encloses(a.rect, b.rect) || encloses(b.rect, a.rect)) {
          continue;
        }
        EXPECT_FALSE(overlap(a.rect, b.rect)) << screen << ": " << a.path << " and " << b.path;
      }
    }
  }
};

// All steps share one host, and their order matters: the level panel is opened by a click on the
// chapter screen loaded just before. Each script ends with a second of play before anything is
// measured.
TEST_P(WindowShapesTest, EveryControlOfEveryScreenIsInsideTheWindow) {
  run("until-scene 1 8\nseconds 1\n");
  expectLaidOut("main menu");
  run("load-scene 2\nseconds 1\n");
  expectLaidOut("chapter screen");
  run("click /Canvas/Tiles/Chapter1\nseconds 1\n");
  expectLaidOut("level panel");
  run("load-scene 3\nseconds 1\n");
  expectLaidOut("armory");
  run("load-scene 4\nseconds 1\n");
  expectLaidOut("mission");
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapesTest,
                         ::testing::Values(Shape{1280, 800}, Shape{800, 600}, Shape{600, 850},
                                           Shape{1500, 500}, Shape{640, 480}, Shape{3840, 2160},
                                           Shape{1280, 720}),
                         [](const ::testing::TestParamInfo<Shape>& param) {
                           // Gives names such as "1280x800". GoogleTest wants these unique and
                           // made of letters, digits and underscores, so a shape listed twice
                           // would clash.
                           return std::to_string(param.param.width) + "x" +
                                  std::to_string(param.param.height);
                         });

}  // namespace
}  // namespace app
