/*
 * Checks how the shadow map's light view is fitted to the camera, and that the noise grain can be
 * tiled. Each shadow case poses the camera or the sun, calls fit with a distance of 60, then asks
 * reaches about spheres or compares lightViewProjection between two fits. The noise case needs no
 * scene and works on the raw texels.
 */
#include "platform/render/shadow_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/light.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/render/noise_texture.h"

namespace engine::render {
namespace {

class ShadowMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    eye_.transform().setPosition({0, 2, 0});
    sun_.transform().setRotation(Quaternion::Euler(50, 30, 0));
  }

  Engine engine_;
  // Members are built in the order they are declared: the scene comes from engine_, and the camera
  // and light from the scene, so these lines must keep their order.
  Scene& scene_ = engine_.scenes().replaceWithEmpty("shadows");
  GameObject& eyeObject_ = scene_.createRoot("Eye");
  Camera& eye_ = eyeObject_.addComponent<Camera>();
  Light& sun_ = scene_.createRoot("Sun").addComponent<Light>();
  ShadowMap map_;
};

TEST_F(ShadowMapTest, TheLightsViewCoversWhatTheCameraLooksAtWithinTheDistance) {
  map_.fit(eye_, sun_, 60);
  EXPECT_TRUE(map_.reaches({0, 0, 5}, 0.5f)) << "just ahead";
  EXPECT_TRUE(map_.reaches({0, 0, 55}, 0.5f)) << "near the end of the distance";
  EXPECT_TRUE(map_.reaches({0, 30, 30}, 1)) << "a tall caster over the area";
  EXPECT_FALSE(map_.reaches({0, 0, 200}, 1)) << "far beyond it";
  EXPECT_FALSE(map_.reaches({150, 0, 30}, 1)) << "far to the side";
  // A big shape mostly outside still reaches in.
  EXPECT_TRUE(map_.reaches({0, 0, 120}, 90));

  // Turning round takes the area along.
  eye_.transform().setRotation(Quaternion::Euler(0, 180, 0));
  map_.fit(eye_, sun_, 60);
  // The camera now looks along -z, so z = -40 lies ahead, while z = 55, inside the area before the
  // turn, lies behind.
  EXPECT_TRUE(map_.reaches({0, 0, -40}, 0.5f));
  EXPECT_FALSE(map_.reaches({0, 0, 55}, 0.5f));
}

// The area moves in whole texels, so that a camera drifting by less than one leaves the map
// where it was and shadow edges do not crawl.
TEST_F(ShadowMapTest, SmallMovesOfTheCameraDoNotShiftTheMap) {
  eye_.transform().setPosition({0.0137f, 2, 0.0041f});
  map_.fit(eye_, sun_, 60);
  const Matrix4x4 before = map_.lightViewProjection();
  eye_.transform().setPosition({0.0157f, 2, 0.0049f});
  map_.fit(eye_, sun_, 60);
  // Across the light (rows x and y) nothing moves; only the depth may slide.
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column) {
      EXPECT_NEAR(map_.lightViewProjection().at(row, column), before.at(row, column), 1e-5f)
          << row << ", " << column;
    }
  }
  eye_.transform().setPosition({5, 2, 3});
  map_.fit(eye_, sun_, 60);
  // A move of 5 and 3 units must change the matrix; without this check, a fit that ignored the
  // camera's position would pass too.
  EXPECT_NE(map_.lightViewProjection().m, before.m);
}

TEST(NoiseTextureTest, TheGrainTilesWithoutASeamAndSpansItsRange) {
  const auto texels = NoiseTexture::texels();
  constexpr int n = NoiseTexture::kSize;
  ASSERT_EQ(texels.size(), static_cast<std::size_t>(n * n));
  const auto at = [&](int x, int y) { return static_cast<int>(texels[y * n + x]); };
  int widestStep = 0;
  int widestSeam = 0;
  for (int i = 0; i < n; ++i) {
    // Stops at the last inner pair; the step from n - 1 back to 0 is the seam, measured below. One
    // pass covers row i and column i.
    for (int j = 0; j + 1 < n; ++j) {
      widestStep = std::max(
          {widestStep, std::abs(at(j, i) - at(j + 1, i)), std::abs(at(i, j) - at(i, j + 1))});
    }
    widestSeam = std::max(
        {widestSeam, std::abs(at(0, i) - at(n - 1, i)), std::abs(at(i, 0) - at(i, n - 1))});
  }
  EXPECT_LE(widestSeam, widestStep + 1) << "the edges meet like any two neighbours";
  const auto [low, high] = std::minmax_element(texels.begin(), texels.end());
  // A flat texture would pass the seam check with all steps at 0, so the grain must also span more
  // than 120 levels.
  EXPECT_GT(*high - *low, 120);
  EXPECT_EQ(NoiseTexture::texels(), texels) << "the same every run";
}

}  // namespace
}  // namespace engine::render
