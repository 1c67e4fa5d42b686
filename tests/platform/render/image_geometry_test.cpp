/*
 * Checks the polygons that ImageGeometry produces for an image: shape() lays down the outline for
 * a rect and an optional sprite, and fill() then cuts it to a partial fill. The tests do not
 * compare corners with a stored list; they measure the total area and probe single points, so a
 * different split into pieces still passes. fitAspect is checked separately at the end.
 */
#include "platform/render/image_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

// Shoelace sum over the edges, halved. The result is signed: positive for anticlockwise corners
// with y up, negative for clockwise ones, so a piece wound the wrong way lowers the total. An
// empty polygon gives 0.
float area(const Polygon& polygon) {
  float twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vector2 a = polygon[i];
    const Vector2 b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

// Adds the pieces' areas, so it equals the area shown as long as the pieces do not overlap.
float coveredArea(const ImageGeometry& geometry) {
  float total = 0;
  for (const Polygon& piece : geometry.pieces()) {
    total += area(piece);
  }
  return total;
}

// A point is in a piece when it lies on or to the left of each edge, which holds for convex,
// anticlockwise pieces. Points on the border count as covered.
bool covers(const ImageGeometry& geometry, Vector2 p) {
  for (const Polygon& piece : geometry.pieces()) {
    // Without this size check an empty piece would have no edge to fail and would cover every
    // point.
    bool inside = piece.size() >= 3;
    for (std::size_t i = 0; i < piece.size() && inside; ++i) {
      const Vector2 a = piece[i];
      const Vector2 b = piece[(i + 1) % piece.size()];
      inside = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) >= 0;
    }
    if (inside) {
      return true;
    }
  }
  return false;
}

const Rect kSquare(100, 100, 200, 200);

// The meaning of origin depends on the method: for the rows below, 1 is the right for Horizontal
// and the top for Vertical, while Radial360 starts at the bottom with 0 and at the top with 2. The
// two points are probes that must be in and out of the fill.
struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  int origin;
  bool clockwise;
  float fraction;
  Vector2 shown;
  Vector2 hidden;
};

class ImageFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFillTest, TheFillShowsItsShareOfTheRect) {
  const FillCase& c = GetParam();
  ImageGeometry geometry;
  geometry.shape(kSquare, nullptr);
  geometry.fill(kSquare, c.method, c.amount, c.origin, c.clockwise);
  // A third of the 200 by 200 square is 13333, and the result may be off by 1.
  EXPECT_NEAR(coveredArea(geometry), c.fraction * 200 * 200, 1);
  EXPECT_TRUE(covers(geometry, c.shown));
  EXPECT_FALSE(covers(geometry, c.hidden));
}

// Three quarters clockwise from the top leave just the upper left open, hence the hidden point
// (120, 280). The whole fill hides nothing in the rect, so its hidden point lies outside.
INSTANTIATE_TEST_SUITE_P(
    Fills, ImageFillTest,
    ::testing::Values(
        FillCase{"LeftThird",
                 FillMethod::Horizontal,
                 1.0f / 3,
                 0,
                 true,
                 1.0f / 3,
                 {110, 200},
                 {290, 200}},
        FillCase{
            "FromTheRight", FillMethod::Horizontal, 0.25f, 1, true, 0.25f, {290, 200}, {200, 200}},
        FillCase{"FromTheTop", FillMethod::Vertical, 0.5f, 1, true, 0.5f, {200, 290}, {200, 110}},
        // Clockwise from the bottom, a quarter turn covers the lower left.
        FillCase{"QuarterClockwise",
                 FillMethod::Radial360,
                 0.25f,
                 0,
                 true,
                 0.25f,
                 {120, 120},
                 {280, 120}},
        FillCase{"QuarterAnticlockwise",
                 FillMethod::Radial360,
                 0.25f,
                 0,
                 false,
                 0.25f,
                 {280, 120},
                 {120, 120}},
        FillCase{"ThreeQuartersFromTheTop",
                 FillMethod::Radial360,
                 0.75f,
                 2,
                 true,
                 0.75f,
                 {280, 280},
                 {120, 280}},
        FillCase{"Whole", FillMethod::Radial360, 1, 0, true, 1, {120, 280}, {90, 90}}),
    [](const auto& fill) { return std::string(fill.param.name); });

TEST(ImageShapeTest, AnEmptyFillShowsNothing) {
  ImageGeometry geometry;
  geometry.shape(kSquare, nullptr);
  geometry.fill(kSquare, FillMethod::Radial360, 0, 0, true);
  EXPECT_TRUE(geometry.pieces().empty());
}

TEST(ImageShapeTest, ShapesStayInsideTheirRect) {
  ImageGeometry geometry;
  const Sprite circle{"c", SpriteKind::Shape, Color::white(), {}, SpriteShape::Circle};
  // The circle stretches to the rect as an ellipse with half-axes 50 and 25, about 3927 in area;
  // the tolerance leaves room for straight edges.
  geometry.shape(Rect(0, 0, 100, 50), &circle);
  EXPECT_NEAR(coveredArea(geometry), 3.14159f * 50 * 25, 20);
  EXPECT_FALSE(covers(geometry, {3, 3}));

  Sprite rounded{"r", SpriteKind::Shape, Color::white(), {}, SpriteShape::Rounded, 0.25f};
  // shape() must replace the circle's pieces, or the area would be too large. A radius of 0.25 *
  // 100 = 25 leaves about 9463 of 10000.
  geometry.shape(Rect(0, 0, 100, 100), &rounded);
  // Four corners of 25 lose (1 - pi/4) of their square each.
  EXPECT_NEAR(coveredArea(geometry), 10000 - 4 * 625 * (1 - 3.14159f / 4), 20);
  EXPECT_FALSE(covers(geometry, {2, 2}));
  EXPECT_TRUE(covers(geometry, {50, 2}));
}

// A bar rounded to half its height (a progress bar's back): the corners that meet are one point,
// since a repeated one gives the smoothed edge a zero-length side that shows as stray dashes.
TEST(ImageShapeTest, ARoundedBarHasNoRepeatedCorner) {
  ImageGeometry geometry;
  const Sprite bar{"b", SpriteKind::Shape, Color::white(), {}, SpriteShape::Rounded, 0.5f};
  // A wide bar, a tall one and a square, so that the arcs meet at the short ends in either
  // direction and, for the square, on each side.
  for (const Rect& rect : {Rect(340, 120, 600, 22), Rect(0, 0, 22, 600), Rect(0, 0, 40, 40)}) {
    geometry.shape(rect, &bar);
    const Polygon& outline = geometry.pieces().front();
    for (std::size_t i = 0; i < outline.size(); ++i) {
      const Vector2 gap = outline[(i + 1) % outline.size()] - outline[i];
      // This is a squared length, so neighbouring corners must be more than about 0.03 apart; the
      // modulo includes the closing side.
      EXPECT_GT(gap.sqrMagnitude(), 1e-3f) << "corner " << i << " of " << outline.size();
    }
    const float r = std::min(rect.width, rect.height) / 2;
    // For the 600 by 22 bar r is 11, the corners lose about 104 of 13200, and the tolerance is
    // 132.
    EXPECT_NEAR(coveredArea(geometry), rect.width * rect.height - 4 * r * r * (1 - 3.14159f / 4),
                rect.width * rect.height * 0.01f);
  }
}

TEST(ImageShapeTest, PicturesKeepTheirAspectWhenAsked) {
  // The picture can grow by 4 across but by 2 upward; the smaller factor gives 100 by 100, centred
  // with 50 free on each side.
  const Rect fitted = fitAspect(Rect(0, 0, 200, 100), {50, 50});
  EXPECT_EQ(fitted, Rect(50, 0, 100, 100));
  // A picture of zero width has no aspect to keep, so the rect comes back unchanged.
  EXPECT_EQ(fitAspect(Rect(0, 0, 200, 100), {0, 50}), Rect(0, 0, 200, 100));
}

}  // namespace
}  // namespace engine::render
