/*
 * Checks what the UI renderer puts into a draw list: the order of canvases, the tints of buttons,
 * and the colours and rims of texts. The cases build a small scene of canvases, images and labels,
 * run the renderer inside an ImGui frame and compare the vertices it left in the background list.
 * Image cases go through draw, which returns one entry for each quad; text cases open the frame
 * themselves and read the vertex buffer directly. Touches are fed to the shared input and need an
 * engine frame before the next draw.
 */
#include "platform/render/ui_renderer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input/input.h"
#include "platform/engine/input/input_system.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/outline.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_screen.h"
#include "platform/render/font_set.h"

namespace engine::render {
namespace {

// Draws the scene's UI into an ImGui draw list, without any GL, and reads back what was drawn.
class UiRendererTest : public ::testing::Test {
 protected:
  static FontSet& fonts() {
    static FontSet set("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return set;
  }

  void SetUp() override {
    // The screen size is static and outlives a test, so it is set afresh for each one.
    UiScreen::setSize(UiScreen::kDefaultWidth, UiScreen::kDefaultHeight);
    // The context borrows the atlas and does not free it when destroyed, so the static font set
    // can serve the next test's context.
    context_ = ImGui::CreateContext(&fonts().atlas());
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from reading or writing its settings file.
    io.IniFilename = nullptr;
    // No platform backend fills these in, and NewFrame needs a valid display size and time step.
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60;
  }
  void TearDown() override { ImGui::DestroyContext(context_); }

  Canvas& canvas(const std::string& name, int sortOrder) {
    Canvas& c = scene_.createRoot(name).addComponent<Canvas>();
    c.setScaleMode(CanvasScaleMode::ConstantPixelSize);
    c.setSortOrder(sortOrder);
    return c;
  }

  Image& image(Canvas& parent, const std::string& name, Rect screen, Color color) {
    GameObject& object = parent.gameObject().addChild(name);
    auto& rect = object.addComponent<RectTransform>();
    // With both anchors and the pivot in the lower left corner, the anchored position is the
    // rect's lower left corner and the size delta its full size.
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(screen.min());
    rect.setSizeDelta(screen.size());
    Image& i = object.addComponent<Image>();
    i.setColor(color);
    return i;
  }

  // The colours of the filled rects, in drawing order, with their top-left corners.
  struct Quad {
    ImVec2 min;
    ImU32 color;
  };
  // Copies the quads out before returning, because the next NewFrame clears the list. Taking each
  // fourth vertex only works while the list holds nothing but plain four-vertex shapes; the first
  // vertex of a filled rect is its top-left corner.
  std::vector<Quad> draw() {
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    renderer_.draw(list, 720, &system_.pointer(), nullptr);
    std::vector<Quad> quads;
    // Filled rects are four vertices of one colour each.
    for (int i = 0; i + 3 < list.VtxBuffer.Size; i += 4) {
      quads.push_back({list.VtxBuffer[i].pos, list.VtxBuffer[i].col});
    }
    ImGui::EndFrame();
    return quads;
  }

  Engine engine_;
  // Declared after engine_, which it is built on.
  InputSystem system_{engine_};
  Scene& scene_ = engine_.scenes().replaceWithEmpty("ui");
  ImGuiContext* context_ = nullptr;
  UiRenderer renderer_{fonts()};
};

TEST_F(UiRendererTest, CanvasesDrawFromTheLowestSortOrderUp) {
  Canvas& top = canvas("Top", 10);
  Canvas& bottom = canvas("Bottom", 0);
  Canvas& alsoBottom = canvas("AlsoBottom", 0);
  image(top, "A", Rect(0, 0, 10, 10), Color::red());
  image(bottom, "B", Rect(20, 700, 10, 10), Color::green());
  image(alsoBottom, "C", Rect(40, 0, 10, 10), Color::blue());
  alsoBottom.gameObject().addChild("Inactive").setActive(false);

  const std::vector<Quad> quads = draw();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, toImColor(Color::green()));
  // The UI's y goes up, the draw list's down.
  EXPECT_FLOAT_EQ(quads[0].min.y, 10);
  // Blue and green share sort order 0, and the canvas created first is drawn first. Red's canvas
  // was created before both but comes last with order 10.
  EXPECT_EQ(quads[1].color, toImColor(Color::blue()));
  EXPECT_EQ(quads[2].color, toImColor(Color::red()));
  // The red rect spans y 0 to 10 from the bottom, so its top edge is at 720 - 10 = 710 in the
  // list.
  EXPECT_FLOAT_EQ(quads[2].min.y, 710);
}

TEST_F(UiRendererTest, AButtonLooksPressedWhileHeldAndDimmedWhenLocked) {
  Canvas& c = canvas("Canvas", 0);
  const Color colour(0.5f, 1, 1, 1);
  Image& face = image(c, "Play", Rect(100, 100, 200, 100), colour);
  Button& button = face.gameObject().addComponent<Button>();
  EXPECT_EQ(draw()[0].color, toImColor(colour));

  // The point lies inside the button, which spans 100 to 300 across and 100 to 200 up.
  Input::feed().fingerDown(0, {150, 150});
  engine_.frame(1.0 / 60);
  const Color pressed = UiRenderer::kPressedTint;
  EXPECT_EQ(draw()[0].color,
            toImColor(Color(colour.r * pressed.r, colour.g * pressed.g, colour.b * pressed.b, 1)));

  // The finger is still down, so this also shows that the disabled tint wins over the pressed one.
  // No engine frame is needed in between, as the new state shows in the very next draw.
  button.setInteractable(false);
  const Color locked = UiRenderer::kDisabledTint;
  EXPECT_EQ(draw()[0].color, toImColor(Color(colour.r * locked.r, colour.g * locked.g,
                                             colour.b * locked.b, locked.a)));
  // A clear image draws nothing at all.
  face.setColor(Color::clear());
  EXPECT_TRUE(draw().empty());
}

TEST_F(UiRendererTest, TextsDrawInTheirRichColours) {
  Canvas& c = canvas("Canvas", 0);
  GameObject& label = c.gameObject().addChild("Label");
  label.addComponent<RectTransform>().setSizeDelta({400, 100});
  Text& text = label.addComponent<Text>();
  text.setText("A<color=#00FF00FF>B</color><color=#00000000>hidden</color>");
  text.setFontSize(30);

  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  renderer_.draw(list, 720, nullptr, nullptr);
  // Two glyphs of four vertices each; the clear stretch is not drawn.
  ASSERT_EQ(list.VtxBuffer.Size, 8);
  // Vertices 0 to 3 belong to "A", which has no colour tag and takes the text's default; 4 to 7
  // belong to "B".
  EXPECT_EQ(list.VtxBuffer[0].col, toImColor(Text::kDefaultColor));
  EXPECT_EQ(list.VtxBuffer[4].col, toImColor(Color::green()));
  ImGui::EndFrame();
}

// An outlined text is drawn four times in the rim's colour, moved to each diagonal, under its
// own glyphs; a clear stretch gets no rim either.
TEST_F(UiRendererTest, AnOutlinedTextHasARimUnderItsGlyphs) {
  Canvas& c = canvas("Canvas", 0);
  GameObject& label = c.gameObject().addChild("Label");
  label.addComponent<RectTransform>().setSizeDelta({400, 100});
  Text& text = label.addComponent<Text>();
  text.setText("A<color=#00000000>hidden</color>");
  text.setFontSize(30);
  text.setColor(Color::red());
  Outline& outline = label.addComponent<Outline>();
  outline.setEffectColor(Color::white());
  outline.setEffectDistance({-2, 3});

  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  renderer_.draw(list, 720, nullptr, nullptr);
  // Four rim copies of "A" and the glyph itself make five quads. The glyph comes last, from vertex
  // 16, so it covers the rim.
  ASSERT_EQ(list.VtxBuffer.Size, 5 * 4);
  const ImVec2 glyph = list.VtxBuffer[16].pos;
  EXPECT_EQ(list.VtxBuffer[16].col, toImColor(Color::red()));
  std::vector<std::pair<float, float>> offsets;
  for (int copy = 0; copy < 4; ++copy) {
    const ImDrawVert& corner = list.VtxBuffer[copy * 4];
    EXPECT_EQ(corner.col, toImColor(Color::white()));
    offsets.emplace_back(corner.pos.x - glyph.x, corner.pos.y - glyph.y);
  }
  // Sorted so that the check does not depend on the order in which the copies are drawn. The
  // distance (-2, 3) gives all four sign pairs of 2 and 3.
  std::sort(offsets.begin(), offsets.end());
  EXPECT_EQ(offsets, (std::vector<std::pair<float, float>>{{-2, -3}, {-2, 3}, {2, -3}, {2, 3}}));
  ImGui::EndFrame();

  outline.setEnabled(false);
  ImGui::NewFrame();
  renderer_.draw(*ImGui::GetBackgroundDrawList(), 720, nullptr, nullptr);
  // NewFrame emptied the list, so these four vertices are the bare glyph from this draw alone.
  EXPECT_EQ(ImGui::GetBackgroundDrawList()->VtxBuffer.Size, 4);
  ImGui::EndFrame();
}

}  // namespace
}  // namespace engine::render
