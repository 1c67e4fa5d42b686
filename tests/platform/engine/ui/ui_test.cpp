/*
 * Checks UI layout, hit testing, events, widgets, sprite loading and scene-file fields through
 * their public calls, mostly against rects and values worked out by hand. Most tests build a
 * canvas in an empty scene, hang placed objects under it, then either read a rect back or send a
 * point through UiInput and see which listeners ran. Log, UiScreen and Sprites are reached through
 * static calls, so what they hold outlives a single test; the fixtures reset the parts their tests
 * depend on before each one. Screen coordinates start at the lower left, with y growing upwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/field_read_context.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/hex_color.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/register_ui.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/sprites.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "platform/engine/ui/ui_event.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/engine/ui/ui_screen.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Compares field by field with a small tolerance, because scaled rects are products of floats and
// rarely come out exact. A failure therefore names the side that is off.
void expectRect(const Rect& actual, const Rect& expected) {
  constexpr float kTolerance = 1e-3f;
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.width, expected.width, kTolerance);
  EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

// The defaults describe a 100 by 100 rect centred in its parent, which is what a bare {} means in
// the layout cases. The tests fill this by position, so reordering the fields would silently
// change their meaning.
struct Placement {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};
};

// Gives each test its own engine with one empty scene, a silent and empty log, and the default
// screen size. Tests that count log lines rely on that clearing, and the size is restored again in
// TearDown so that a resized screen doesn't leak into tests using other fixtures.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    UiScreen::setSize(UiScreen::kDefaultWidth, UiScreen::kDefaultHeight);
  }
  void TearDown() override { UiScreen::setSize(UiScreen::kDefaultWidth, UiScreen::kDefaultHeight); }

  // Each canvas sits on its own root object, so a test can switch off a whole canvas by
  // deactivating that object.
  Canvas& makeCanvas(const std::string& name, int sortOrder = 0) {
    Canvas& canvas = scene_.createRoot(name).addComponent<Canvas>();
    canvas.setSortOrder(sortOrder);
    return canvas;
  }

  // Adds a new RectTransform instead of looking for an existing one, so an object should pass
  // through here once.
  static RectTransform& place(GameObject& object, const Placement& p) {
    auto& rect = object.addComponent<RectTransform>();
    rect.setAnchorMin(p.anchorMin);
    rect.setAnchorMax(p.anchorMax);
    rect.setPivot(p.pivot);
    rect.setAnchoredPosition(p.anchoredPosition);
    rect.setSizeDelta(p.sizeDelta);
    return rect;
  }

  // A child with a rect at `screen` pixels (the canvas maps one unit to one pixel by default).
  static GameObject& panel(GameObject& parent, const std::string& name, Rect screen) {
    GameObject& object = parent.addChild(name);
    // With both anchors and the pivot at the lower-left corner, anchoredPosition is simply the
    // offset from the parent's lower-left corner. Directly under an unscaled canvas that equals
    // screen pixels; under another panel it is relative to that panel, so {0, 0, 50, 20} inside a
    // panel at (150, 150) starts at (150, 150).
    place(object, {{0, 0}, {0, 0}, {0, 0}, screen.min(), screen.size()});
    return object;
  }

  // An image with a button that counts its clicks.
  Button& button(GameObject& parent, const std::string& name, Rect screen, int& clicks) {
    GameObject& object = panel(parent, name, screen);
    object.addComponent<Image>();
    Button& b = object.addComponent<Button>();
    // The listener keeps a reference to the caller's counter, so the counter has to outlive every
    // click on this button.
    b.onClick().addListener([&clicks] { ++clicks; });
    return b;
  }

  Engine engine_;
  // Refers into engine_, so it must stay declared after it: members are initialised in declaration
  // order.
  Scene& scene_ = engine_.scenes().replaceWithEmpty("ui");
};

// ---- Layout

struct LayoutCase {
  const char* name;
  int screenWidth;
  int screenHeight;
  CanvasScaleMode mode;
  float match;
  Placement placement;
  Rect expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to live in the same namespace as
// LayoutCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.name;
}

class UiLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UiLayoutTest, ScreenRectFollowsAnchorsPivotAndCanvasScale) {
  const LayoutCase& c = GetParam();
  // The match value and the scale factor are set for every case, whichever mode it uses. The
  // factor of 2 may show only in ConstantPixelSize; the scaled cases on a 1280x720 screen expect
  // factor 1 and so also prove that it is ignored there.
  UiScreen::setSize(c.screenWidth, c.screenHeight);
  Canvas& canvas = makeCanvas("Canvas");
  canvas.setScaleMode(c.mode);
  canvas.setMatchWidthOrHeight(c.match);
  canvas.setScaleFactor(2);
  RectTransform& rect = place(canvas.gameObject().addChild("Element"), c.placement);
  expectRect(rect.screenRect(), c.expected);
}

const Vector2 kCentre{0.5f, 0.5f};
constexpr auto kScaled = CanvasScaleMode::ScaleWithScreenSize;
constexpr auto kConstant = CanvasScaleMode::ConstantPixelSize;

// Worked examples: TopBarStretchedAcross hangs its top edge 5 below 720, so it spans 715 down to
// 635. PivotOffCentreMovesTheRect puts the upper-left corner on (640, 360), so the rect starts at
// y 260. TallScreenMatchingHeight has factor 1440 / 720 = 2, turning 100 units into 200 pixels
// around (640, 720). ConstantPixelSize doubles the (-10, 10) offset too: the right edge is at
// 1260, the bottom at 20 and the left at 1160.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLayoutTest,
    ::testing::Values(
        LayoutCase{"Centred", 1280, 720, kScaled, 0.5f, {}, {590, 310, 100, 100}},
        LayoutCase{"StretchedWithMargin",
                   1280,
                   720,
                   kScaled,
                   0.5f,
                   {{0, 0}, {1, 1}, kCentre, {}, {-20, -20}},
                   {10, 10, 1260, 700}},
        LayoutCase{"LowerLeftCorner",
                   1280,
                   720,
                   kScaled,
                   0.5f,
                   {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}},
                   {10, 20, 200, 50}},
        LayoutCase{"UpperRightCorner",
                   1280,
                   720,
                   kScaled,
                   0.5f,
                   {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}},
                   {1170, 670, 100, 40}},
        LayoutCase{"TopBarStretchedAcross",
                   1280,
                   720,
                   kScaled,
                   0.5f,
                   {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 80}},
                   {0, 635, 1280, 80}},
        LayoutCase{"PivotOffCentreMovesTheRect",
                   1280,
                   720,
                   kScaled,
                   0.5f,
                   {kCentre, kCentre, {0, 1}, {}, {100, 100}},
                   {640, 260, 100, 100}},
        LayoutCase{"DoubleScreenDoublesEverything",
                   2560,
                   1440,
                   kScaled,
                   0.5f,
                   {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}},
                   {20, 40, 400, 100}},
        LayoutCase{"TallScreenMatchingWidth", 1280, 1440, kScaled, 0, {}, {590, 670, 100, 100}},
        LayoutCase{"TallScreenMatchingHeight", 1280, 1440, kScaled, 1, {}, {540, 620, 200, 200}},
        LayoutCase{"ConstantPixelSize",
                   1280,
                   720,
                   kConstant,
                   0.5f,
                   {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}},
                   {1160, 20, 100, 100}}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) {
      // The name becomes part of the test name, so each case needs a unique one made of letters
      // and digits.
      return std::string(param.param.name);
    });

// On 2560x720 the width ratio is 2 and the height ratio 1. Halfway in log space gives 2^0.5 *
// 1^0.5, about 1.414, where a plain average would give 1.5. A match of 7 is clamped to 1, which
// leaves the height ratio alone to decide.
TEST_F(UiTest, MatchBlendsWidthAndHeightInLogSpace) {
  UiScreen::setSize(2560, 720);
  Canvas& canvas = makeCanvas("Canvas");
  EXPECT_NEAR(canvas.effectiveScaleFactor(), std::sqrt(2.0f), 1e-5f);
  canvas.setMatchWidthOrHeight(7);
  EXPECT_EQ(canvas.matchWidthOrHeight(), 1.0f);
  EXPECT_NEAR(canvas.effectiveScaleFactor(), 1.0f, 1e-5f);
}

// Expand takes the smaller of the two screen-to-reference ratios and Shrink the larger. For
// 1500x500 these are 1500 / 1280 = 1.17 and 500 / 720 = 0.69, so Expand yields 0.69 and Shrink
// 1.17.
TEST_F(UiTest, ExpandFitsTheReferenceOnScreenAndShrinkCoversIt) {
  Canvas& canvas = makeCanvas("Canvas");
  const struct {
    int width, height;
    ScreenMatchMode mode;
    float factor;
  } cases[] = {
      {1280, 800, ScreenMatchMode::Expand, 1},
      {600, 850, ScreenMatchMode::Expand, 600 / 1280.0f},
      {1500, 500, ScreenMatchMode::Expand, 500 / 720.0f},
      {1280, 800, ScreenMatchMode::Shrink, 800 / 720.0f},
      {1500, 500, ScreenMatchMode::Shrink, 1500 / 1280.0f},
  };
  for (const auto& c : cases) {
    UiScreen::setSize(c.width, c.height);
    canvas.setScreenMatchMode(c.mode);
    EXPECT_NEAR(canvas.effectiveScaleFactor(), c.factor, 1e-5f) << c.width << "x" << c.height;
    // Whatever the shape, Expand leaves the whole reference resolution on screen.
    if (c.mode == ScreenMatchMode::Expand) {
      // The frame is measured in canvas units: 600x850 at factor 0.46875 is 1280 by about 1813.
      // The small addition keeps a division that lands just under 1280 from failing the check.
      EXPECT_GE(canvas.frame().rect.width + 1e-3f, 1280);
      EXPECT_GE(canvas.frame().rect.height + 1e-3f, 720);
    }
  }
}

// The panel is 200x100 units around the screen centre (640, 360). Its local scale of 2 makes it
// 400x200 pixels, starting at (440, 260), and its descendants inherit that scale.
TEST_F(UiTest, NestedRectsUseTheParentRectAndItsScale) {
  Canvas& canvas = makeCanvas("Canvas");
  GameObject& parent = canvas.gameObject().addChild("Panel");
  place(parent, {kCentre, kCentre, kCentre, {}, {200, 100}});
  parent.transform().setLocalScale({2, 2, 1});
  expectRect(parent.getComponent<RectTransform>()->screenRect(), {440, 260, 400, 200});

  GameObject& fill = parent.addChild("Fill");
  RectTransform& fillRect = place(fill, {{0, 0}, {1, 1}, kCentre, {}, {0, 0}});
  expectRect(fillRect.screenRect(), {440, 260, 400, 200});
  // rect() is in the element's own units, measured from its pivot and without the scale. A centred
  // pivot therefore puts the lower-left corner at minus half the size.
  expectRect(fillRect.rect(), {-100, -50, 200, 100});

  // An object without a RectTransform passes its parent's rect through.
  GameObject& group = parent.addChild("Group");
  RectTransform& corner =
      place(group.addChild("Corner"), {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}});
  // The group adds neither offset nor scale, so the corner's offset of 5 units counts from the
  // panel: 440 + 5 * 2 = 450 and 260 + 5 * 2 = 270, with 10 units becoming 20 pixels.
  expectRect(corner.screenRect(), {450, 270, 20, 20});
  expectRect(corner.rect(), {0, 0, 10, 10});
}

// One zero side rejects the whole size: the valid height of 600 is not taken over either, the
// previous size stays, and one line is logged.
TEST_F(UiTest, ScreenSizeRejectsEmptySizes) {
  UiScreen::setSize(0, 600);
  EXPECT_EQ(UiScreen::size(), Vector2(1280, 720));
  EXPECT_EQ(Log::lines().size(), 1u);
}

// ---- Hit testing

TEST_F(UiTest, TopMostButtonWinsAndTextInsideAButtonClicksIt) {
  Canvas& canvas = makeCanvas("Canvas");
  int lower = 0;
  int upper = 0;
  Button& bottom = button(canvas.gameObject(), "Lower", {100, 100, 200, 100}, lower);
  Button& top = button(canvas.gameObject(), "Upper", {150, 150, 200, 100}, upper);
  // The label is placed relative to the upper button, so on screen it covers x 150 to 200 and y
  // 150 to 170.
  GameObject& label = panel(top.gameObject(), "Label", {0, 0, 50, 20});
  label.addComponent<Text>().setText("Go");

  // (200, 175) lies inside both buttons but above the label, so this shows the later sibling
  // winning. buttonAt only looks; the click is counted by tapAt, which is why the upper counter
  // ends at 2 after two taps.
  EXPECT_EQ(UiInput::buttonAt({200, 175}), &top);
  EXPECT_EQ(UiInput::tapAt({200, 175}), &top);
  // A hit reports two things: the graphic that was struck, here the text, and the selectable that
  // would react, found by going up from that graphic to the button.
  const UiHit onLabel = UiInput::raycast({160, 160});
  EXPECT_EQ(onLabel.graphic, label.getComponent<Text>());
  EXPECT_EQ(onLabel.selectable, &top);
  EXPECT_EQ(UiInput::tapAt({160, 160}), &top);
  EXPECT_EQ(upper, 2);
  EXPECT_EQ(lower, 0);

  EXPECT_EQ(UiInput::tapAt({110, 110}), &bottom);
  EXPECT_EQ(lower, 1);
  // Lower and left edges belong to a rect, upper and right ones do not.
  EXPECT_EQ(UiInput::tapAt({100, 100}), &bottom);
  // Just left of the lower button's edge at 100. The next point has x 350, exactly the upper
  // button's right edge (150 + 200) and past the lower one's at 300, so neither button takes it.
  EXPECT_EQ(UiInput::tapAt({99.9f, 150}), nullptr);
  EXPECT_EQ(UiInput::tapAt({350, 200}), nullptr);
  EXPECT_EQ(lower, 2);
  EXPECT_EQ(upper, 2);
}

// The overlay stretches over the whole canvas and is created after the button, so it is struck
// first. It has no selectable, and the search stops there instead of going on to the button
// beneath, until its raycast flag is cleared.
TEST_F(UiTest, OverlayImageBlocksUnlessItIsNoRaycastTarget) {
  Canvas& canvas = makeCanvas("Canvas");
  int clicks = 0;
  button(canvas.gameObject(), "Start", {100, 100, 200, 100}, clicks);
  GameObject& overlay = canvas.gameObject().addChild("Modal");
  place(overlay, {{0, 0}, {1, 1}, kCentre, {}, {0, 0}});
  Image& shade = overlay.addComponent<Image>();

  EXPECT_EQ(UiInput::tapAt({150, 150}), nullptr);
  EXPECT_EQ(UiInput::buttonAt({150, 150}), nullptr);
  EXPECT_EQ(UiInput::raycast({150, 150}).graphic, &shade);
  EXPECT_EQ(clicks, 0);

  shade.setRaycastTarget(false);
  EXPECT_NE(UiInput::tapAt({150, 150}), nullptr);
  EXPECT_EQ(clicks, 1);
}

// Both buttons share one rect. The locked one still takes the hit, so raycast reports it, yet
// tapAt and buttonAt return null and the button below is not clicked in its place. click() obeys
// the same flag when called directly.
TEST_F(UiTest, NonInteractableButtonBlocksAndIsNotClicked) {
  Canvas& canvas = makeCanvas("Canvas");
  int below = 0;
  int locked = 0;
  button(canvas.gameObject(), "Below", {100, 100, 200, 100}, below);
  Button& lockedButton = button(canvas.gameObject(), "Locked", {100, 100, 200, 100}, locked);
  lockedButton.setInteractable(false);

  EXPECT_EQ(UiInput::raycast({150, 150}).selectable, &lockedButton);
  EXPECT_EQ(UiInput::tapAt({150, 150}), nullptr);
  EXPECT_EQ(UiInput::buttonAt({150, 150}), nullptr);
  EXPECT_FALSE(lockedButton.click());
  EXPECT_EQ(below, 0);
  EXPECT_EQ(locked, 0);

  lockedButton.setInteractable(true);
  EXPECT_EQ(UiInput::tapAt({150, 150}), &lockedButton);
  EXPECT_EQ(locked, 1);
}

// Switches off, in turn, an ancestor object, the graphic, the button component and the canvas
// object. The first two let the tap through to the button below; a disabled button alone does not,
// because its image is still there to be hit.
TEST_F(UiTest, InactiveObjectsAndDisabledComponentsAreSkipped) {
  Canvas& canvas = makeCanvas("Canvas");
  int below = 0;
  int hidden = 0;
  Button& belowButton = button(canvas.gameObject(), "Below", {100, 100, 200, 100}, below);
  GameObject& popup = canvas.gameObject().addChild("Popup");
  Button& popupButton = button(popup, "Hidden", {100, 100, 200, 100}, hidden);
  popup.setActive(false);

  EXPECT_EQ(UiInput::tapAt({150, 150}), &belowButton);
  // click() refuses as well although only the parent was deactivated, so the button's state
  // depends on its ancestors. The hidden counter of 1 at the end confirms that this call ran no
  // listener.
  EXPECT_FALSE(popupButton.click());

  popup.setActive(true);
  EXPECT_EQ(UiInput::tapAt({150, 150}), &popupButton);

  // A disabled graphic is not hit; a disabled button leaves its graphic as a plain blocker.
  popupButton.gameObject().getComponent<Image>()->setEnabled(false);
  EXPECT_EQ(UiInput::tapAt({150, 150}), &belowButton);
  popupButton.gameObject().getComponent<Image>()->setEnabled(true);
  popupButton.setEnabled(false);
  EXPECT_EQ(UiInput::raycast({150, 150}).selectable, nullptr);
  EXPECT_EQ(UiInput::tapAt({150, 150}), nullptr);

  canvas.gameObject().setActive(false);
  EXPECT_EQ(UiInput::raycast({150, 150}).graphic, nullptr);
  EXPECT_EQ(below, 2);
  EXPECT_EQ(hidden, 1);
}

// Front is created first but has the higher sort order, so it wins until its order drops. Each
// counter ends at 2: Front gets the first and last tap, Back the two in between.
TEST_F(UiTest, CanvasSortOrderDecidesOverCreationOrder) {
  Canvas& front = makeCanvas("Front", 5);
  Canvas& back = makeCanvas("Back", 0);
  int frontClicks = 0;
  int backClicks = 0;
  Button& frontButton = button(front.gameObject(), "Button", {100, 100, 200, 100}, frontClicks);
  Button& backButton = button(back.gameObject(), "Button", {100, 100, 200, 100}, backClicks);

  EXPECT_EQ(UiInput::tapAt({150, 150}), &frontButton);
  front.setSortOrder(-1);
  EXPECT_EQ(UiInput::tapAt({150, 150}), &backButton);
  // Among equal sort orders the canvas made last is on top.
  front.setSortOrder(0);
  EXPECT_EQ(UiInput::tapAt({150, 150}), &backButton);
  // A miss on the upper canvas falls through to the ones below.
  EXPECT_EQ(UiInput::tapAt({310, 150}), nullptr);
  // Deactivating the upper canvas takes it out of the search entirely, so the lower one receives
  // the tap.
  back.gameObject().setActive(false);
  EXPECT_EQ(UiInput::tapAt({150, 150}), &frontButton);
  EXPECT_EQ(frontClicks, 2);
  EXPECT_EQ(backClicks, 2);
}

TEST_F(UiTest, LowerCanvasIsReachedWhereTheUpperHasNoTarget) {
  Canvas& upper = makeCanvas("Upper", 10);
  Canvas& lower = makeCanvas("Lower", 0);
  int upperClicks = 0;
  int lowerClicks = 0;
  button(upper.gameObject(), "Small", {0, 0, 50, 50}, upperClicks);
  Button& wide = button(lower.gameObject(), "Wide", {0, 0, 400, 400}, lowerClicks);
  EXPECT_EQ(UiInput::tapAt({200, 200}), &wide);
  EXPECT_EQ(lowerClicks, 1);
  EXPECT_EQ(upperClicks, 0);
}

TEST_F(UiTest, ButtonRunsPersistentListenersThenRuntimeOnes) {
  Canvas& canvas = makeCanvas("Canvas");
  int unused = 0;
  Button& b = button(canvas.gameObject(), "Button", {0, 0, 10, 10}, unused);
  // Drops the counting listener added by button(), leaving only the two registered below in the
  // recorded calls.
  b.onClick().removeAllListeners();
  std::vector<std::string> calls;
  b.onClick().addListener([&] { calls.push_back("runtime"); });
  b.onClick().addPersistentListener([&] { calls.push_back("persistent"); });
  EXPECT_TRUE(b.click());
  // removeAllListeners clears runtime listeners only. The second click therefore adds just
  // "persistent", and click() still returns true. Registration order doesn't matter between the
  // two kinds: the runtime listener was added first but runs second.
  b.onClick().removeAllListeners();
  EXPECT_TRUE(b.click());
  EXPECT_EQ(calls, (std::vector<std::string>{"persistent", "runtime", "persistent"}));
}

// ---- Events

TEST(UiEventTest, ChangesMadeByListenersWaitForTheInvocationToEnd) {
  UiEvent<int> event;
  std::vector<int> seen;
  // Trace for invoke(1): this listener records 1 and calls invoke(2), which runs both original
  // listeners and records 2 and 12; then the outer call goes on to the second listener, which
  // records 11.
  event.addListener([&](int v) {
    seen.push_back(v);
    event.removeAllListeners();
    event.addListener([&](int w) { seen.push_back(100 + w); });
    if (v == 1) {
      event.invoke(2);
    }
  });
  event.addListener([&](int v) { seen.push_back(10 + v); });
  event.invoke(1);
  // The nested call still saw the original two listeners; the clear and add took effect after.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 12, 11}));
  // The first listener ran twice, so two clears and two adds were queued. Applied in order, the
  // second clear removes the first add and one listener remains, which records 100 + 3 on the next
  // call.
  EXPECT_EQ(event.listenerCount(), 1u);
  event.invoke(3);
  EXPECT_EQ(seen.back(), 103);
}

// ---- Slider, toggle, image

class UiSliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas& canvas = makeCanvas("Canvas");
    GameObject& object = panel(canvas.gameObject(), "Slider", {100, 50, 200, 20});
    object.addComponent<Image>();
    slider_ = &object.addComponent<Slider>();
    slider_->onValueChanged().addListener([this](float v) { changes_.push_back(v); });
  }

  Slider* slider_ = nullptr;
  std::vector<float> changes_;
};

TEST_F(UiSliderTest, ValueIsClampedAndFiresOnlyOnChange) {
  slider_->setMaxValue(10);
  // The repeated 4 is silent, 25 is clamped to 10 and fires, 11 clamps to the same 10 and stays
  // silent, and -3 becomes 0. NaN cannot be clamped, so it is refused: the value stays 6 and one
  // line is logged.
  slider_->setValue(4);
  slider_->setValue(4);
  slider_->setValue(25);
  slider_->setValue(11);
  slider_->setValue(-3);
  slider_->setValueWithoutNotify(6);
  slider_->setValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(changes_, (std::vector<float>{4, 10, 0}));
  EXPECT_EQ(slider_->value(), 6);
  EXPECT_FLOAT_EQ(slider_->normalizedValue(), 0.6f);
  EXPECT_EQ(Log::lines().size(), 1u);

  // Narrowing the range moves the value into it and says so.
  slider_->setMaxValue(5);
  slider_->setMinValue(1);
  EXPECT_EQ(changes_, (std::vector<float>{4, 10, 0, 5}));
  EXPECT_EQ(slider_->value(), 5);
}

// Turning the option on rounds the current 2.4 to 2 at once and notifies. After that 2.5 has to
// land on 2, not 3, so it is no change; 3.6 gives 4, and 3.9 gives 4 again and is silent.
TEST_F(UiSliderTest, WholeNumbersRoundTheValue) {
  slider_->setMaxValue(10);
  slider_->setValue(2.4f);
  slider_->setWholeNumbers(true);
  EXPECT_EQ(slider_->value(), 2);
  slider_->setValue(2.5f);
  slider_->setValue(3.6f);
  slider_->setValue(3.9f);
  EXPECT_EQ(changes_, (std::vector<float>{2.4f, 2, 4}));
  // A third of the way along 0 to 10 is 3.3, which is rounded like any other value.
  slider_->setNormalizedValue(0.33f);
  EXPECT_EQ(slider_->value(), 3);
}

// With minimum and maximum equal the usual division would be 0 / 0, so the position is defined as
// 0. Setting the minimum first lifts it above the initial maximum of 1 for a moment, and the final
// value must still be 3.
TEST_F(UiSliderTest, EmptyRangeHasNormalizedValueZero) {
  slider_->setMinValue(3);
  slider_->setMaxValue(3);
  EXPECT_EQ(slider_->value(), 3);
  EXPECT_EQ(slider_->normalizedValue(), 0);
}

TEST_F(UiSliderTest, DragAndTapSetTheValueAlongTheRect) {
  // Only the coordinate along the slider's direction counts: y 0 is outside the rect, yet x 150
  // gives (150 - 100) / 200 = 0.25. Points past an end, such as x 900, are clamped to that end.
  EXPECT_TRUE(UiInput::dragSlider(*slider_, {150, 0}));
  EXPECT_FLOAT_EQ(slider_->value(), 0.25f);
  EXPECT_TRUE(UiInput::dragSlider(*slider_, {900, 0}));
  EXPECT_EQ(slider_->value(), 1);
  EXPECT_EQ(UiInput::tapAt({250, 60}), slider_);
  EXPECT_FLOAT_EQ(slider_->value(), 0.75f);

  slider_->setDirection(SliderDirection::RightToLeft);
  // From the right, x 250 is 50 of 200 pixels along, hence 0.25. The vertical case below uses the
  // height instead: (65 - 50) / 20 = 0.75.
  UiInput::dragSlider(*slider_, {250, 0});
  EXPECT_FLOAT_EQ(slider_->value(), 0.25f);
  slider_->setDirection(SliderDirection::BottomToTop);
  UiInput::dragSlider(*slider_, {0, 65});
  EXPECT_FLOAT_EQ(slider_->value(), 0.75f);

  slider_->setInteractable(false);
  EXPECT_FALSE(UiInput::dragSlider(*slider_, {0, 50}));
  EXPECT_EQ(UiInput::tapAt({110, 55}), nullptr);
  EXPECT_FLOAT_EQ(slider_->value(), 0.75f);
  // Three changes come from the first direction and one from each of the other two. Switching
  // direction keeps the value and fires nothing, and neither does input on a locked slider.
  EXPECT_EQ(changes_.size(), 5u);
}

// The slider shows its value by moving anchors. At 0.25 the fill ends at a quarter of 200 pixels,
// so it is 50 wide. The handle has both x anchors at 0.25, so it is centred on x 150 and its 10
// pixels start at 145.
TEST_F(UiSliderTest, FillAndHandleFollowTheValue) {
  GameObject& fill = slider_->gameObject().addChild("Fill");
  RectTransform& fillRect = place(fill, {{0, 0}, {1, 1}, kCentre, {}, {0, 0}});
  GameObject& handle = slider_->gameObject().addChild("Handle");
  RectTransform& handleRect = place(handle, {{0, 0}, {1, 1}, kCentre, {}, {10, 0}});
  slider_->setFillRect(&fillRect);
  slider_->setHandleRect(&handleRect);
  slider_->setValue(0.25f);
  EXPECT_EQ(fillRect.anchorMin(), Vector2(0, 0));
  EXPECT_EQ(fillRect.anchorMax(), Vector2(0.25f, 1));
  expectRect(fillRect.screenRect(), {100, 50, 50, 20});
  expectRect(handleRect.screenRect(), {145, 50, 10, 20});

  // The parts are updated by the direction change itself, without a new value. The fill now runs
  // from 0.75 to the right end, and the handle sits at 1 - 0.25 = 0.75.
  slider_->setDirection(SliderDirection::RightToLeft);
  EXPECT_EQ(fillRect.anchorMin(), Vector2(0.75f, 0));
  EXPECT_EQ(handleRect.anchorMax(), Vector2(0.75f, 1));

  // A filled image shows the value through its fill amount instead.
  Image& fillImage = fill.addComponent<Image>();
  fillImage.setFillMethod(FillMethod::Horizontal);
  slider_->setValue(0.5f);
  EXPECT_EQ(fillImage.fillAmount(), 0.5f);
}

TEST_F(UiTest, ToggleFiresOnChangeAndShowsItsMark) {
  Canvas& canvas = makeCanvas("Canvas");
  GameObject& object = panel(canvas.gameObject(), "Vibration", {0, 0, 40, 40});
  object.addComponent<Image>();
  Toggle& toggle = object.addComponent<Toggle>();
  GameObject& markObject = panel(object, "Check", {5, 5, 30, 30});
  Image& mark = markObject.addComponent<Image>();
  mark.setRaycastTarget(false);
  // Attaching the mark syncs it at once: the toggle is off, so the image is disabled before any
  // change happens.
  toggle.setGraphic(&mark);
  EXPECT_FALSE(mark.enabled());

  std::vector<bool> changes;
  toggle.onValueChanged().addListener([&](bool on) { changes.push_back(on); });
  // The second call changes nothing and adds no entry. The tap then flips the toggle off, giving
  // the second and last entry; setIsOnWithoutNotify updates the mark but stays out of the list.
  toggle.setIsOn(true);
  toggle.setIsOn(true);
  EXPECT_TRUE(mark.enabled());
  EXPECT_EQ(UiInput::tapAt({20, 20}), &toggle);
  EXPECT_FALSE(toggle.isOn());
  toggle.setIsOnWithoutNotify(true);
  EXPECT_TRUE(mark.enabled());
  toggle.setInteractable(false);
  EXPECT_EQ(UiInput::tapAt({20, 20}), nullptr);
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// Amounts are limited to 0 to 1, with NaN read as 0, and origins to 0 to 3.
TEST_F(UiTest, FillAmountAndOriginAreClamped) {
  Image& image = makeCanvas("Canvas").gameObject().addComponent<Image>();
  const std::vector<std::pair<float, float>> cases{
      {-0.5f, 0}, {0.3f, 0.3f}, {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const auto& [given, kept] : cases) {
    image.setFillAmount(given);
    EXPECT_EQ(image.fillAmount(), kept) << given;
  }
  image.setFillOrigin(7);
  EXPECT_EQ(image.fillOrigin(), 3);
  image.setFillOrigin(-1);
  EXPECT_EQ(image.fillOrigin(), 0);
}

// ---- Sprites

TEST(UiHexColorTest, ReadsSixAndEightDigitColours) {
  Color c;
  ASSERT_TRUE(parseHexColor("#FF8000", c));
  // Hex 80 is 128, so the channel is 128 / 255, slightly over one half. Six digits leave alpha at
  // 1, eight supply it, and letter case doesn't matter.
  EXPECT_EQ(c, Color(1, 128.0f / 255.0f, 0, 1));
  ASSERT_TRUE(parseHexColor("#00ff0080", c));
  EXPECT_EQ(c, Color(0, 1, 0, 128.0f / 255.0f));
  for (const char* bad : {"", "FF8000", "#FF80", "#FF8000F", "#GG0000", "#FF8000 "}) {
    EXPECT_FALSE(parseHexColor(bad, c)) << bad;
  }
  // A failed parse leaves the output untouched, so after all the bad inputs it still holds the
  // last good colour.
  EXPECT_EQ(c, Color(0, 1, 0, 128.0f / 255.0f));
}

// Points the sprite loader at a fresh temporary folder for each test, so definitions written by
// one test are not picked up by the next.
class UiSpritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    Sprites::setFolder(folder_);
  }

  void write(const std::string& name, const std::string& contents) {
    // A name such as "ui/star" contains a subfolder, which must exist before the file can be
    // opened for writing.
    fs::create_directories((folder_ / name).parent_path());
    std::ofstream(folder_ / (name + ".json")) << contents;
  }

  support::TempDir temp_{"sprites"};
  // Refers to the path owned by temp_, so temp_ has to be declared before it.
  const fs::path& folder_ = temp_.path();
  Engine engine_;
};

TEST_F(UiSpritesTest, LoadsEachKindOnce) {
  write("red", R"({"color": "#FF0000"})");
  write("ui/star", R"({"file": "star.png", "color": "#FFFFFF80"})");
  write("dot", R"({"shape": "circle", "color": "#00FF00"})");
  write("pill", R"({"shape": "rounded", "radius": 0.5})");

  const SpriteRef red = Sprites::get("red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->kind, SpriteKind::Color);
  EXPECT_EQ(red->color, Color::red());
  EXPECT_EQ(red->name, "red");
  // Compares the references, not the contents: a second lookup returns the same loaded sprite.
  EXPECT_EQ(Sprites::get("red"), red);

  const SpriteRef star = Sprites::get("ui/star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->kind, SpriteKind::File);
  // The image path is resolved against the folder of the sprite's own definition, giving
  // ui/star.png. No such image is ever written here and the log stays empty, so a lookup records
  // the path without needing the image.
  EXPECT_EQ(star->file, folder_ / "ui" / "star.png");
  EXPECT_FLOAT_EQ(star->color.a, 128.0f / 255.0f);

  const SpriteRef dot = Sprites::get("dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->kind, SpriteKind::Shape);
  EXPECT_EQ(dot->shape, SpriteShape::Circle);
  const SpriteRef pill = Sprites::get("pill");
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->shape, SpriteShape::Rounded);
  EXPECT_EQ(pill->cornerRadius, 0.5f);
  EXPECT_EQ(pill->color, Color::white());
  EXPECT_TRUE(Log::lines().empty());
}

// Covers broken JSON, a wrong top-level type, a misspelt key, contradictory or absent kinds, and a
// radius that is out of range or given to a circle.
TEST_F(UiSpritesTest, BadSpritesAreLoggedOnceAndReadEmpty) {
  const std::vector<std::pair<std::string, std::string>> bad{
      {"broken", "{\"color\": "},
      {"list", "[1, 2]"},
      {"typo", R"({"colour": "#FF0000"})"},
      {"badcolor", R"({"color": "red"})"},
      {"both", R"({"file": "a.png", "shape": "circle"})"},
      {"noshape", R"({"shape": "star"})"},
      {"empty", "{}"},
      {"radius", R"({"shape": "circle", "radius": 0.2})"},
      {"bigradius", R"({"shape": "rounded", "radius": 2})"},
  };
  for (const auto& [name, contents] : bad) {
    write(name, contents);
  }
  for (const auto& [name, contents] : bad) {
    Log::clear();
    // The second lookup must be null without logging again, so a failure is remembered just like a
    // loaded sprite. Otherwise a bad sprite requested repeatedly would flood the log.
    EXPECT_EQ(Sprites::get(name), nullptr) << name;
    EXPECT_EQ(Sprites::get(name), nullptr) << name;
    ASSERT_EQ(Log::lines().size(), 1u) << name;
    EXPECT_NE(Log::lines()[0].text.find("sprite \"" + name + "\""), std::string::npos);
  }
  for (const char* name : {"missing", "../escape", ""}) {
    Log::clear();
    EXPECT_EQ(Sprites::get(name), nullptr) << name;
    EXPECT_EQ(Sprites::get(name), nullptr) << name;
    EXPECT_EQ(Log::lines().size(), 1u) << name;
  }
}

// Adding a sprite under a used name replaces what later lookups return, but does not alter the
// loaded sprite: a reference taken earlier keeps its red.
TEST_F(UiSpritesTest, SpritesDefinedInCodeReplaceLoadedOnes) {
  write("flag", R"({"color": "#FF0000"})");
  const SpriteRef loaded = Sprites::get("flag");
  Sprite blue;
  blue.name = "flag";
  blue.color = Color::blue();
  Sprites::add(blue);
  EXPECT_EQ(Sprites::get("flag")->color, Color::blue());
  EXPECT_EQ(loaded->color, Color::red());
}

// ---- Scene-file fields

class UiFieldsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    registerUiComponents();
    context_ = FieldReadContext(dataDir_,
                                [this](std::string_view path) { return scene_.findByPath(path); });
    fs::create_directories(dataDir_ / "sprites");
    std::ofstream(dataDir_ / "sprites" / "red.json") << R"({"color": "#FF0000"})";
  }

  // Reads one field the way a scene file names it. An unknown field is reported as a test failure
  // and returns false, so the null entry is never used.
  bool read(Component& component, const std::string& field, const nlohmann::json& value) {
    const FieldInfo* info = component.componentClass()->findField(field);
    EXPECT_NE(info, nullptr) << field;
    return info != nullptr && info->read(component, value, context_);
  }

  support::TempDir temp_{"ui-fields"};
  const fs::path& dataDir_ = temp_.path();
  FieldReadContext context_{"", [this](std::string_view path) { return scene_.findByPath(path); }};
};

// The value 25 arrives while the maximum is still 1, yet ends at 10 once the maximum is read. The
// requested value must therefore survive the early clamp; keeping only the clamped 1 would make
// the result depend on key order.
TEST_F(UiFieldsTest, SliderRangeAndValueMayComeInAnyOrder) {
  Slider& slider = makeCanvas("Canvas").gameObject().addChild("Bar").addComponent<Slider>();
  ASSERT_TRUE(read(slider, "value", 25));
  ASSERT_TRUE(read(slider, "maxValue", 10));
  EXPECT_EQ(slider.value(), 10);
  ASSERT_TRUE(read(slider, "value", 2.5));
  ASSERT_TRUE(read(slider, "wholeNumbers", true));
  EXPECT_EQ(slider.value(), 2);
  ASSERT_TRUE(read(slider, "direction", "TopToBottom"));
  EXPECT_EQ(slider.direction(), SliderDirection::TopToBottom);
}

TEST_F(UiFieldsTest, EventsCallTheirBoundOperations) {
  Canvas& canvas = makeCanvas("Canvas");
  Slider& volume = canvas.gameObject().addChild("Volume").addComponent<Slider>();
  Text& label = canvas.gameObject().addChild("Label").addComponent<Text>();
  Button& button = canvas.gameObject().addChild("Half").addComponent<Button>();
  Toggle& toggle = canvas.gameObject().addChild("Mute").addComponent<Toggle>();

  ASSERT_TRUE(read(button, "onClick", nlohmann::json::parse(R"([
      {"target": "/Canvas/Volume", "component": "Slider", "operation": "set_value",
       "argument": 0.5},
      {"target": "/Canvas/Label", "component": "Text", "operation": "set_text",
       "argument": "half"}])")));
  ASSERT_TRUE(read(toggle, "onValueChanged", nlohmann::json::parse(R"([
      {"target": "/Canvas/Half", "component": "Button", "operation": "set_interactable",
       "argument": false}])")));
  // Event targets are paths and are bound in this deferred step, not while the field is read. It
  // has to run before the events fire, and in a scene it lets an event name an object that is
  // created later.
  ASSERT_TRUE(context_.runDeferred()) << context_.error();

  EXPECT_TRUE(button.click());
  EXPECT_FLOAT_EQ(volume.value(), 0.5f);
  EXPECT_EQ(label.text(), "half");
  // The toggle turns on but the button becomes non-interactable: the bound call passes the
  // argument from the file, not the event's own value. The click above has to come first, as the
  // button would refuse it afterwards.
  toggle.setIsOn(true);
  EXPECT_FALSE(button.interactable());
}

TEST_F(UiFieldsTest, WidgetFieldsReadTheirValues) {
  GameObject& object = makeCanvas("Canvas").gameObject().addChild("Badge");
  RectTransform& rect = object.addComponent<RectTransform>();
  Image& image = object.addComponent<Image>();
  ASSERT_TRUE(read(rect, "anchorMin", {0, 1}));
  ASSERT_TRUE(read(rect, "sizeDelta", {30, 40}));
  ASSERT_TRUE(read(image, "sprite", "red"));
  ASSERT_TRUE(read(image, "fillMethod", "Radial360"));
  // Values read from a file go through the same limits as the setter, so 3 is kept as 1.
  ASSERT_TRUE(read(image, "fillAmount", 3));
  ASSERT_TRUE(read(image, "color", "#00FF00"));
  EXPECT_EQ(rect.anchorMin(), Vector2(0, 1));
  EXPECT_EQ(rect.sizeDelta(), Vector2(30, 40));
  ASSERT_NE(image.sprite(), nullptr);
  EXPECT_EQ(image.sprite()->color, Color::red());
  EXPECT_EQ(image.fillMethod(), FillMethod::Radial360);
  EXPECT_EQ(image.fillAmount(), 1);
  EXPECT_EQ(image.color(), Color::green());
  // A null in the file is a valid value and clears the sprite; it is not treated as a failed
  // lookup.
  ASSERT_TRUE(read(image, "sprite", nullptr));
  EXPECT_EQ(image.sprite(), nullptr);
}

TEST_F(UiFieldsTest, BadValuesStopTheLoadWithOneMessage) {
  GameObject& object = makeCanvas("Canvas").gameObject().addChild("Title");
  Text& text = object.addComponent<Text>();
  Image& image = object.addChild("Icon").addComponent<Image>();
  // File, object and field are set before the read because the context puts them in front of its
  // message. A reader only has to say what was wrong with the value.
  context_.setFile("scenes/1_Menu.json");
  context_.setObject("/Canvas/Title");
  context_.setField("Text.alignment");
  EXPECT_FALSE(read(text, "alignment", "Middle"));
  EXPECT_NE(context_.error().find("scenes/1_Menu.json: object /Canvas/Title: Text.alignment: "
                                  "expected one of"),
            std::string::npos)
      << context_.error();
  EXPECT_NE(context_.error().find("\"MiddleCenter\""), std::string::npos);
  // The refused name leaves the alignment at its initial setting.
  EXPECT_EQ(text.alignment(), TextAnchor::UpperLeft);

  // A separate context is used because context_ already carries an error. The missing sprite is
  // reported through that context and not through the log, so the load gives one message instead
  // of two.
  FieldReadContext other(dataDir_, nullptr);
  const FieldInfo* sprite = image.componentClass()->findField("sprite");
  ASSERT_NE(sprite, nullptr);
  EXPECT_FALSE(sprite->read(image, "nosuch", other));
  EXPECT_NE(other.error().find("sprite \"nosuch\""), std::string::npos) << other.error();
  EXPECT_TRUE(Log::lines().empty());
}

}  // namespace
}  // namespace engine
