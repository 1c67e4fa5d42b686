/*
 * Exercises the graphics components through a running engine: cameras, immediate-mode drawing,
 * colour grading, outlines, lights, render settings, and the materials of mesh renderers. The
 * tests add components to an empty scene, call setters, and read the outcome back from the
 * component or from static accessors such as Camera::main and GL::drawList. The scene-file tests
 * reach the same components from the other side: they write JSON into a temporary directory, load
 * it as scene 0 and compare the components with the text. The log and the materials are reached
 * through static calls and shared by the tests, so each test starts by clearing both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/color_grading.h"
#include "platform/engine/graphics/immediate.h"
#include "platform/engine/graphics/light.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/graphics/outline_effect.h"
#include "platform/engine/graphics/register_graphics.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/engine/ui/ui_screen.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Length of one step in seconds, as passed to Engine::frame.
constexpr double kFrame = 1.0 / 60;
constexpr float kTolerance = 1e-3f;

// Checks each axis on its own, so a failure shows which one is off and the others are still
// reported. The tolerance is absolute and applies per axis, not to the length of the difference.
void expectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class GraphicsTest : public ::testing::Test {
 protected:
  // The engine and its empty scene exist before this runs, because gtest constructs the fixture
  // first. The screen size has to be set back since the camera test's centre of (640, 360) is half
  // of the default size.
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    Material::clear();
    UiScreen::setSize(UiScreen::kDefaultWidth, UiScreen::kDefaultHeight);
    registerGraphicsComponents();
  }
  // Runs while engine_ is still alive, and leaves no materials behind for whichever test comes
  // next.
  void TearDown() override { Material::clear(); }

  // Puts each camera on a root object of its own, so a test can switch one off without touching
  // another. The tag is set first and is in place by the time the Camera is added.
  Camera& camera(const std::string& name, const std::string& tag = "Untagged") {
    GameObject& object = scene_.createRoot(name);
    object.setTag(tag);
    return object.addComponent<Camera>();
  }

  // Must stay declared before scene_, whose initializer calls into it.
  Engine engine_;
  Scene& scene_ = engine_.scenes().replaceWithEmpty("graphics");
};

TEST_F(GraphicsTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  Camera& other = camera("Other");
  Camera& first = camera("First", Camera::kMainCameraTag);
  Camera& second = camera("Second", Camera::kMainCameraTag);
  // "Other" was created earlier but lacks the tag, so it doesn't count. Between the two tagged
  // cameras the one created first wins.
  EXPECT_EQ(Camera::main(), &first);
  EXPECT_EQ(Camera::allCameras().size(), 3u);

  first.setEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  // Deactivating the object takes its camera out just as disabling the component does. With both
  // tagged cameras gone, main() is null rather than falling back to the untagged one, and the list
  // shrinks from 3 to 1.
  second.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  EXPECT_EQ(Camera::allCameras()[0], &other);
}

TEST_F(GraphicsTest, ScreenPointsAndRaysAgree) {
  Camera& view = camera("View");
  // A position away from the origin and turns about two axes keep the view matrix from being close
  // to identity, where a wrong order of factors could go unnoticed.
  view.transform().setPosition({1, 2, -10});
  view.transform().setEulerAngles({10, 20, 0});
  view.setFieldOfView(50);

  // Straight ahead lands at the centre of the screen, at its distance.
  const Vector3 ahead = view.transform().position() + view.transform().forward() * 7;
  // The z of a screen point is the distance along the view direction in world units, here the 7
  // used to build the point, and not a depth between 0 and 1.
  expectNear(view.WorldToScreenPoint(ahead), {640, 360, 7});
  const Ray centre = view.ScreenPointToRay({640, 360});
  expectNear(centre.direction, view.transform().forward());

  // The ray through a point's screen position passes through the point.
  const Vector3 point{3, 1, 5};
  const Vector3 screen = view.WorldToScreenPoint(point);
  const Ray ray = view.ScreenPointToRay({screen.x, screen.y});
  // The ray is made from x and y alone, so the depth has to be found again. Projecting the offset
  // onto the direction, which must have unit length, gives the nearest point of the ray; any miss
  // then shows as a difference. The looser tolerance leaves room for the rounding of going to the
  // screen and back.
  const float along = Vector3::Dot(point - ray.origin, ray.direction);
  expectNear(ray.GetPoint(along), point, 1e-2f);
  // Right and up of the view are right and up on the screen.
  const Vector3 offset =
      view.WorldToScreenPoint(ahead + view.transform().right() + view.transform().up());
  // Screen y grows upwards, so moving up in the view gives a y above the centre's 360.
  EXPECT_GT(offset.x, 640);
  EXPECT_GT(offset.y, 360);
}

TEST_F(GraphicsTest, CameraRefusesPlanesAtOrBehindItsEyeAndClampsTheFieldOfView) {
  Camera& view = camera("View");
  view.setNearClipPlane(0);
  view.setFarClipPlane(-5);
  // Bad planes are refused, not clamped: the camera keeps the values it had, which on a new one
  // are 0.3 and 1000.
  EXPECT_FLOAT_EQ(view.nearClipPlane(), 0.3f);
  EXPECT_FLOAT_EQ(view.farClipPlane(), 1000);
  EXPECT_TRUE(
      Log::contains("Camera /View: near plane 0.000000 ignored: it must be a distance "
                    "above 0"));
  // The field of view is clamped instead, to 1 to 179 degrees: 500 becomes 179 and 0 becomes 1.
  view.setFieldOfView(500);
  EXPECT_FLOAT_EQ(view.fieldOfView(), 179);
  view.setFieldOfView(0);
  EXPECT_FLOAT_EQ(view.fieldOfView(), 1);
}

TEST_F(GraphicsTest, ScreenFadeIsRecordedAsTwoTrianglesOverTheUnitSquare) {
  auto fade = std::make_shared<Material>("Fade", Color(0, 0, 0, 0.5f));
  // Starts a frame before drawing, so that the draw list carries the current frame number, which
  // is checked below.
  engine_.frame(kFrame);
  ASSERT_TRUE(fade->SetPass(0));
  // A material has one pass, number 0. The refused call doesn't undo the one before it: the batch
  // below still carries this material.
  EXPECT_FALSE(fade->SetPass(1));
  // LoadOrtho replaces the projection as well as the view, and the pop brings both back. The lines
  // drawn later depend on that, as they expect the camera's projection again.
  GL::PushMatrix();
  GL::LoadOrtho();
  // Set once before Begin, the colour goes to every vertex that follows.
  GL::Color(fade->color());
  GL::Begin(GL::QUADS);
  GL::Vertex3(0, 0, -12);
  GL::Vertex3(0, 1, -12);
  GL::Vertex3(1, 1, -12);
  GL::Vertex3(1, 0, -12);
  GL::End();
  GL::PopMatrix();

  const ImmediateDrawList& list = GL::drawList();
  EXPECT_EQ(list.frame(), engine_.clock().frameCount());
  ASSERT_EQ(list.batches().size(), 1u);
  const ImmediateBatch& batch = list.batches()[0];
  EXPECT_EQ(batch.primitive, ImmediatePrimitive::Triangles);
  // Quads are stored as triangles, so 4 corners become 2 * 3 = 6 vertices.
  EXPECT_EQ(batch.vertexCount, 6u);
  // LoadOrtho supplies both matrices, so the batch must not ask for the camera's when it is drawn.
  EXPECT_FALSE(batch.cameraProjection);
  EXPECT_FALSE(batch.cameraView);
  // The batch refers to its material weakly, hence the lock: recording a draw doesn't keep the
  // material alive.
  EXPECT_EQ(batch.material.lock(), fade);
  // The unit square fills the screen: its corners land on the corners of clip space.
  const Matrix4x4 mvp = batch.projection * batch.modelView;
  // The expected z is the computed one, so this compares x and y only. The depth is checked
  // separately below, where it must lie strictly between -1 and 1 or the fade would be clipped
  // away.
  expectNear(mvp.MultiplyPoint({0, 0, -12}), {-1, -1, mvp.MultiplyPoint({0, 0, -12}).z});
  expectNear(mvp.MultiplyPoint({1, 1, -12}), {1, 1, mvp.MultiplyPoint({1, 1, -12}).z});
  EXPECT_LT(std::fabs(mvp.MultiplyPoint({0, 0, -12}).z), 1.0f);
  for (const ImmediateVertex& v : list.vertices()) {
    EXPECT_EQ(v.color, Color(0, 0, 0, 0.5f));
  }

  // Matrices and texture coordinates of a run in world space.
  const Matrix4x4 place = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity(), {2, 2, 2});
  // Loading the identity drops the camera's view but not its projection, which is why the two
  // flags differ below. The matrix multiplied in next then serves as the whole model-view.
  GL::LoadIdentity();
  GL::MultMatrix(place);
  GL::Begin(GL::LINES);
  GL::TexCoord2(0.25f, 0.75f);
  GL::Vertex(Vector3{0, 0, 0});
  GL::Vertex(Vector3{1, 0, 0});
  GL::End();
  ASSERT_EQ(list.batches().size(), 2u);
  const ImmediateBatch& lines = list.batches()[1];
  EXPECT_EQ(lines.primitive, ImmediatePrimitive::Lines);
  EXPECT_TRUE(lines.cameraProjection);
  EXPECT_FALSE(lines.cameraView);
  // Scale comes before translation: (1, 0, 0) doubled is (2, 0, 0), and adding (1, 2, 3) gives (3,
  // 2, 3).
  expectNear(lines.modelView.MultiplyPoint({1, 0, 0}), {3, 2, 3});
  // Batches share one vertex array, so firstVertex is needed to reach this run. The coordinate was
  // set before the first vertex and holds for the second one too.
  EXPECT_EQ(list.vertices()[lines.firstVertex + 1].uv, Vector2(0.25f, 0.75f));

  // A new frame starts afresh, with the camera's matrices again.
  engine_.frame(kFrame);
  GL::Begin(GL::TRIANGLES);
  GL::Vertex3(0, 0, 0);
  GL::Vertex3(1, 0, 0);
  GL::Vertex3(0, 1, 0);
  GL::Vertex3(5, 5, 5);
  GL::End();
  ASSERT_EQ(GL::drawList().batches().size(), 1u);
  EXPECT_TRUE(GL::drawList().batches()[0].cameraProjection);
  // The fade material is still alive here, so an empty reference means that the new frame dropped
  // the pass chosen earlier, not that the material has gone.
  EXPECT_TRUE(GL::drawList().batches()[0].material.expired());
  // A triangle run keeps the vertices it was given, including the fourth, which completes no
  // triangle.
  EXPECT_EQ(GL::drawList().batches()[0].vertexCount, 4u);
}

TEST_F(GraphicsTest, ImmediateMisuseIsReportedOnceAndRecordsNothing) {
  engine_.frame(kFrame);
  // Three rounds of the same mistakes show that a message is logged once and not per call. Mode 99
  // opens no run, so the vertex after it goes nowhere; the single batch counted at the end proves
  // it.
  for (int i = 0; i < 3; ++i) {
    GL::End();
    GL::PopMatrix();
    GL::Begin(99);
    GL::Vertex3(0, 0, 0);
    GL::End();
  }
  // Quads left incomplete are dropped.
  GL::Begin(GL::QUADS);
  // Seven vertices make one whole quad with 3 left over, so 6 triangle vertices remain.
  for (int i = 0; i < 7; ++i) {
    GL::Vertex3(static_cast<float>(i), 0, 0);
  }
  GL::End();
  EXPECT_EQ(Log::count("GL.End without GL.Begin ignored"), 1u);
  EXPECT_EQ(Log::count("GL.PopMatrix without a matching GL.PushMatrix ignored"), 1u);
  EXPECT_EQ(Log::count("GL.Begin with unknown mode 99 ignored"), 1u);
  ASSERT_EQ(GL::drawList().batches().size(), 1u);
  EXPECT_EQ(GL::drawList().batches()[0].vertexCount, 6u);
}

TEST_F(GraphicsTest, ColorGradingKeepsItsSaturationInRange) {
  auto& grading = scene_.createRoot("Volume").addComponent<ColorGrading>();
  EXPECT_EQ(ColorGrading::active(), &grading);
  grading.setSaturation(-250);
  // Clamped to the lower bound, -100. The static accessor reads the active component, so the
  // change shows at once.
  EXPECT_FLOAT_EQ(ColorGrading::currentSaturation(), -100);
  // NaN compares false with any bound, so it needs a refusal of its own; the earlier -100 stays.
  grading.setSaturation(std::nanf(""));
  EXPECT_FLOAT_EQ(grading.saturation(), -100);
  EXPECT_TRUE(Log::contains("ColorGrading /Volume: saturation NaN ignored"));
  // With no enabled component the saturation reads 0, not the last value that was set.
  grading.setEnabled(false);
  EXPECT_FLOAT_EQ(ColorGrading::currentSaturation(), 0);
}

TEST_F(GraphicsTest, OutlinesAreASetThatForgetsDestroyedObjects) {
  auto& effect = camera("Eye").gameObject().addComponent<OutlineEffect>();
  GameObject& enemy = scene_.createRoot("Enemy");
  GameObject& other = scene_.createRoot("Other");
  effect.addOutline(enemy);
  effect.addOutline(enemy);
  effect.addOutline(other);
  // The enemy was added twice but counts once, so the set holds 2 objects.
  EXPECT_EQ(effect.outlined().size(), 2u);
  EXPECT_TRUE(effect.isOutlined(enemy));

  // Destruction takes effect with the frame. No one removes this object from the effect, so the
  // set can only be empty further down if it forgets the object by itself.
  Destroy(other);
  engine_.frame(kFrame);
  effect.removeOutline(enemy);
  EXPECT_TRUE(effect.outlined().empty());
  // Removing an object that isn't outlined does nothing.
  effect.removeOutline(enemy);
  EXPECT_TRUE(effect.outlined().empty());
  ASSERT_EQ(OutlineEffect::all().size(), 1u);
  effect.setLineWidth(100);
  // The width is clamped from above: 100 becomes 32.
  EXPECT_FLOAT_EQ(effect.lineWidth(), 32);
}

TEST_F(GraphicsTest, LightAndAmbientComeFromTheFirstEnabledComponents) {
  EXPECT_EQ(Light::main(), nullptr);
  // Without a RenderSettings component the accessor answers with the default instead of failing.
  EXPECT_EQ(RenderSettings::currentAmbientLight(), RenderSettings::kDefaultAmbientLight);
  auto& sun = scene_.createRoot("Sun").addComponent<Light>();
  auto& settings = scene_.createRoot("Settings").addComponent<RenderSettings>();
  settings.setAmbientLight(Color(0.1f, 0.2f, 0.3f));
  // A negative intensity becomes 0, and a light of intensity 0 still counts as the main light.
  sun.setIntensity(-1);
  EXPECT_EQ(Light::main(), &sun);
  EXPECT_FLOAT_EQ(sun.intensity(), 0);
  EXPECT_EQ(RenderSettings::currentAmbientLight(), Color(0.1f, 0.2f, 0.3f));
}

TEST_F(GraphicsTest, TheWorldLookHasDefaultsAndKeepsItsDistancesInOrder) {
  const WorldLook defaults;
  EXPECT_TRUE(defaults.fog);
  EXPECT_LT(defaults.fogStartDistance, defaults.fogEndDistance);
  // The static look equals a default-constructed one until a RenderSettings component exists.
  EXPECT_EQ(RenderSettings::currentLook().fogColor, defaults.fogColor);
  auto& settings = scene_.createRoot("Settings").addComponent<RenderSettings>();
  // Each distance setter keeps the fog's end beyond its start, whichever of the two is set. An end
  // of -5 can't stand as given, and a start of 500 must leave the end above 500.
  settings.setFogEndDistance(-5);
  EXPECT_GT(settings.fogEndDistance(), settings.fogStartDistance());
  settings.setFogStartDistance(-3);
  EXPECT_FLOAT_EQ(settings.fogStartDistance(), 0);
  settings.setFogStartDistance(500);
  EXPECT_GT(settings.fogEndDistance(), 500);
  settings.setShadowDistance(0);
  // The shadow distance has a floor of 1, so 0 becomes 1.
  EXPECT_FLOAT_EQ(settings.shadowDistance(), 1);
  EXPECT_FLOAT_EQ(RenderSettings::currentLook().fogStartDistance, 500);

  auto& sun = scene_.createRoot("Sun").addComponent<Light>();
  EXPECT_TRUE(sun.shadows());
  // Shadow strength is clamped to 0 to 1 at both ends.
  sun.setShadowStrength(3);
  EXPECT_FLOAT_EQ(sun.shadowStrength(), 1);
  sun.setShadowStrength(-1);
  EXPECT_FLOAT_EQ(sun.shadowStrength(), 0);
}

// ---- Scene files

class GraphicsSceneTest : public GraphicsTest {
 protected:
  // An output stream creates no directories, so they are made first. The stream is a temporary and
  // closes at the end of its statement, which puts the text on disk before a load reads it.
  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((data_ / relative).parent_path());
    std::ofstream(data_ / relative) << text;
  }

  // Loads a scene of these objects; true when it took the place of the empty one.
  bool load(const std::string& objects) {
    // The objects are pasted between the brackets as they come, so callers pass a comma-separated
    // list without brackets of its own.
    write("scenes/0_Scene.json", R"({"name": "Scene", "objects": [)" + objects + "]}");
    // setSource takes a plain pointer, so the fixture keeps the source alive after this method
    // returns; a test can also use it to make prefab instances.
    source_ = std::make_unique<JsonSceneSource>(data_.path());
    engine_.scenes().setSource(source_.get());
    engine_.scenes().loadScene(0);
    engine_.frame(kFrame);
    return engine_.scenes().activeBuildIndex() == 0;
  }

  // Looks the object up by its path from the root, in the scene that is active now. Both the
  // object and the component must exist because the result is dereferenced, so call this only once
  // the load has succeeded.
  template <class T>
  T& component(const std::string& path) {
    GameObject* object = engine_.scenes().findByPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->getComponent<T>();
  }

  // Declared before source_, so the source is destroyed first, while its directory object still
  // exists.
  support::TempDir data_{"graphics"};
  std::unique_ptr<JsonSceneSource> source_;
};

TEST_F(GraphicsSceneTest, GraphicsComponentsReadTheirFields) {
  write("materials/Brick.json", R"({"color": "#FF000080", "textureScale": [2, 3]})");
  ASSERT_TRUE(load(R"(
    {"name": "Eye", "tag": "MainCamera", "components": [
      {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 200,
       "depth": -1, "clearFlags": "SolidColor", "backgroundColor": "#102030",
       "cullingMask": 5},
      {"type": "OutlineEffect", "lineColor": "#00FF00", "lineWidth": 2},
      {"type": "ColorGrading", "saturation": -50}]},
    {"name": "Sun", "components": [{"type": "Light", "color": [1, 0.5, 0.25], "intensity": 2,
                                     "shadows": false, "shadowStrength": 0.5}]},
    {"name": "Settings", "components": [{"type": "RenderSettings", "ambientLight": "#333333",
      "skyTopColor": "#0000FF", "skyHorizonColor": "#FFFFFF", "skyGroundColor": "#000000",
      "fog": false, "fogColor": "#808080", "fogStartDistance": 10, "fogEndDistance": 90,
      "shadowDistance": 25}]},
    {"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "Capsule",
                                     "material": "Brick"}]},
    {"name": "Wall2", "components": [{"type": "MeshRenderer", "material": "Brick"}]},
    {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Plane",
                                      "material": {"color": [0, 1, 0]}}]}
  )")) << Log::lines().back().text;

  const Camera& eye = component<Camera>("/Eye");
  EXPECT_EQ(Camera::main(), &eye);
  EXPECT_FLOAT_EQ(eye.fieldOfView(), 40);
  EXPECT_FLOAT_EQ(eye.nearClipPlane(), 0.1f);
  EXPECT_FLOAT_EQ(eye.farClipPlane(), 200);
  EXPECT_FLOAT_EQ(eye.depth(), -1);
  EXPECT_EQ(eye.clearFlags(), CameraClearFlags::SolidColor);
  // The mask 5 is binary 101, so layers 0 and 2 are drawn and layer 1 is not.
  EXPECT_TRUE(eye.drawsLayer(2));
  EXPECT_FALSE(eye.drawsLayer(1));
  EXPECT_FLOAT_EQ(component<OutlineEffect>("/Eye").lineWidth(), 2);
  EXPECT_FLOAT_EQ(ColorGrading::currentSaturation(), -50);
  EXPECT_FLOAT_EQ(component<Light>("/Sun").intensity(), 2);
  // Hex 33 is 51, and 51 / 255 = 0.2.
  EXPECT_EQ(RenderSettings::currentAmbientLight(), Color(0.2f, 0.2f, 0.2f));
  EXPECT_FALSE(component<Light>("/Sun").shadows());
  EXPECT_FLOAT_EQ(component<Light>("/Sun").shadowStrength(), 0.5f);
  const WorldLook& look = RenderSettings::currentLook();
  EXPECT_EQ(look.skyTopColor, Color(0, 0, 1));
  EXPECT_EQ(look.skyHorizonColor, Color(1, 1, 1));
  EXPECT_EQ(look.skyGroundColor, Color(0, 0, 0));
  EXPECT_FALSE(look.fog);
  // Hex 80 is 128, about 0.502 and not exactly a half, so it is compared with a tolerance.
  EXPECT_NEAR(look.fogColor.r, 128.0f / 255, 1e-3);
  EXPECT_FLOAT_EQ(look.fogStartDistance, 10);
  EXPECT_FLOAT_EQ(look.fogEndDistance, 90);
  EXPECT_FLOAT_EQ(look.shadowDistance, 25);

  const MeshRenderer& wall = component<MeshRenderer>("/Wall");
  EXPECT_EQ(wall.mesh(), PrimitiveType::Capsule);
  ASSERT_NE(wall.material(), nullptr);
  EXPECT_NEAR(wall.material()->color().a, 128.0f / 255, 1e-3);
  EXPECT_EQ(wall.material()->textureScale(), Vector2(2, 3));
  // A material named in several places is one material.
  EXPECT_EQ(component<MeshRenderer>("/Wall2").material(), wall.material());
  // A material can also be written in place as an object, here with its colour as an array of
  // numbers from 0 to 1.
  EXPECT_EQ(component<MeshRenderer>("/Floor").material()->color(), Color(0, 1, 0));
  EXPECT_EQ(MeshRenderer::all().size(), 3u);
}

// The instances of a prefab share its material's text, but each renderer has a material of its
// own: changing one changes no other, and none made later.
TEST_F(GraphicsSceneTest, InstancesOfAPrefabHaveMaterialsOfTheirOwn) {
  // Only the file's presence matters here: the content isn't an image, and the test compares just
  // the path.
  write("textures/planks.png", "picture");
  write("prefabs/Crate.json", R"({"name": "Crate", "components": [{"type": "MeshRenderer",
      "material": {"color": "#FF0000", "texture": "planks.png", "textureScale": [2, 1]}}]})");
  ASSERT_TRUE(load(R"({"prefab": "Crate", "name": "A"}, {"prefab": "Crate", "name": "B"},
                      {"prefab": "Crate", "name": "C"})"))
      << Log::lines().back().text;
  // A fourth instance, made straight from the prefab after the load, has to get its own material
  // just like the three from the scene.
  GameObject* later = source_->prefabs().instantiate("Crate", nullptr);
  ASSERT_NE(later, nullptr);
  const MaterialRef all[] = {
      component<MeshRenderer>("/A").material(), component<MeshRenderer>("/B").material(),
      component<MeshRenderer>("/C").material(), later->getComponent<MeshRenderer>()->material()};
  for (const MaterialRef& material : all) {
    ASSERT_NE(material, nullptr);
    // Compares references, not contents: a count of 1 means that each material equals only itself
    // in the list.
    EXPECT_EQ(std::count(std::begin(all), std::end(all), material), 1);
  }
  all[1]->setColor(Color(0, 0, 1));
  all[1]->setTextureScale({5, 5});
  for (const MaterialRef& other : {all[0], all[2], all[3]}) {
    EXPECT_EQ(other->color(), Color(1, 0, 0));
    EXPECT_EQ(other->textureScale(), Vector2(2, 1));
    // The bare file name in the prefab is resolved against the textures directory.
    EXPECT_EQ(other->texture(), data_.path() / "textures" / "planks.png");
  }
}

TEST_F(GraphicsSceneTest, BadMaterialsStopTheLoadWithOneMessage) {
  write("materials/Bad.json", R"({"color": "red"})");
  write("materials/Tiled.json", R"({"texture": "missing.png"})");
  // The field is raw JSON placed after "material":, so a material name carries its own quotes. The
  // message is a part of the expected log line, which leaves out what varies, such as the
  // temporary path.
  struct Case {
    const char* field;
    std::string message;
  };
  const Case cases[] = {
      {R"("Nowhere")", "no material \"Nowhere\": "},
      {R"("../escape")", "material name \"../escape\" lies outside materials/"},
      {R"("Bad")",
       "materials/Bad.json: \"color\" must be \"#RRGGBB\", \"#RRGGBBAA\" or "
       "[r, g, b(, a)], found the string \"red\""},
      {R"("Tiled")", "no texture file "},
      {R"({"shine": 1})",
       "unknown material field \"shine\" (known: color, texture, "
       "textureScale)"},
      {"3", "expected a material name or {\"color\": ...}, found the number 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Clears what the previous case logged, so that the last line can only come from this load.
    Log::clear();
    EXPECT_FALSE(load(std::string(R"({"name": "Box", "components": [{"type": "MeshRenderer",
                                      "material": )") +
                      c.field + "}]}"));
    ASSERT_FALSE(Log::lines().empty());
    // The reason must be in the last line logged, and that same line has to name the object at
    // fault by its path.
    EXPECT_NE(Log::lines().back().text.find(c.message), std::string::npos)
        << Log::lines().back().text;
    EXPECT_NE(Log::lines().back().text.find("/Box"), std::string::npos);
  }
}

}  // namespace
}  // namespace engine
