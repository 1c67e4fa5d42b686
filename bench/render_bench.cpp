// CPU cost of drawing one frame of a UI-heavy screen in the window, and of a large 3D world
// (hundreds of props, shadows, fog), beside the cost of one engine frame without drawing. Drawing
// needs a display (run under Xvfb with Mesa's software rasteriser where there is none); building
// the UI's draw list alone needs none. The summary at the end puts the per-frame costs side by
// side.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphics/camera.h"
#include "platform/engine/graphics/light.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/sprites.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_screen.h"
#include "platform/render/font_set.h"
#include "platform/render/frame_stats_overlay.h"
#include "platform/render/gl.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_renderer.h"
#include "platform/render/window.h"

namespace {

using namespace engine;

// Measures what a frame costs on the CPU: the engine's own step, the UI's draw list, whole
// pictures of the UI and of the 3D world, and a paced run. The benchmarks share one Bench, built
// on first use, which owns the engine, the UI scene and a window that is opened at most once. The
// world and paced benchmarks put back what they change in it. FrameReporter collects the times as
// the library reports them, and main prints its summary at the end, then drops the window.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kColumns = 8;
constexpr int kRows = 6;

// Anchors and pivot all sit at (0, 0), so the position is measured from the parent's own (0, 0)
// corner and, as the two anchors coincide, the size delta is the rectangle's actual size whatever
// the parent's size.
RectTransform& place(GameObject& object, Vector2 position, Vector2 size) {
  auto& rect = object.addComponent<RectTransform>();
  rect.setAnchorMin({0, 0});
  rect.setAnchorMax({0, 0});
  rect.setPivot({0, 0});
  rect.setAnchoredPosition(position);
  rect.setSizeDelta(size);
  return rect;
}

Text& label(GameObject& parent, const std::string& name, const std::string& text, int size,
            Vector2 position, Vector2 extent) {
  GameObject& object = parent.addChild(name);
  place(object, position, extent);
  Text& t = object.addComponent<Text>();
  t.setText(text);
  t.setFontSize(size);
  t.setAlignment(TextAnchor::MiddleCenter);
  return t;
}

// An armory-like screen: a grid of gun cards (rounded panel, radial upgrade meter, name, coloured
// price, buy button with its label), sliders, a title and a long wrapped description, on three
// canvases.
void buildScreen(Scene& scene) {
  Sprite rounded{"bench-rounded", SpriteKind::Shape, Color::white(), {}, SpriteShape::Rounded};
  Sprite circle{"bench-circle", SpriteKind::Shape, Color::white(), {}, SpriteShape::Circle};
  const SpriteRef panel = Sprites::add(rounded);
  const SpriteRef dot = Sprites::add(circle);

  GameObject& back = scene.createRoot("Backdrop");
  back.addComponent<Canvas>().setScaleMode(CanvasScaleMode::ConstantPixelSize);
  GameObject& fill = back.addChild("Fill");
  place(fill, {0, 0}, {1280, 720});
  fill.addComponent<Image>().setColor(Color(0.1f, 0.12f, 0.15f));

  GameObject& main = scene.createRoot("Armory");
  Canvas& canvas = main.addComponent<Canvas>();
  canvas.setScaleMode(CanvasScaleMode::ConstantPixelSize);
  canvas.setSortOrder(1);
  label(main, "Title", "<color=#FFD040FF>ARMORY</color> - pick your gun", 48, {0, 640}, {1280, 70});
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::string id = std::to_string(row * kColumns + column);
      GameObject& card = main.addChild("Card" + id);
      // Cards of 146 x 90 on a pitch of 156 x 100 leave gaps of 10. The last column ends at 20 + 7
      // * 156 + 146 = 1258, inside the 1280 width, and the top row at 610, below the title at 640.
      place(card, {20.0f + static_cast<float>(column) * 156, 20.0f + static_cast<float>(row) * 100},
            {146, 90});
      Image& face = card.addComponent<Image>();
      face.setSprite(panel);
      face.setColor(Color(0.25f, 0.3f, 0.35f));
      GameObject& meter = card.addChild("Meter");
      place(meter, {6, 46}, {38, 38});
      Image& ring = meter.addComponent<Image>();
      ring.setSprite(dot);
      ring.setColor(Color(0.2f, 0.8f, 0.3f));
      ring.setFillMethod(FillMethod::Radial360);
      ring.setFillAmount(static_cast<float>(column + 1) / static_cast<float>(kColumns));
      label(card, "Name", "Rifle " + id, 18, {48, 56}, {94, 28});
      label(card, "Price", "<color=#FFD040FF>" + id + "00</color> coins", 14, {48, 34}, {94, 20});
      GameObject& buy = card.addChild("Buy");
      place(buy, {8, 6}, {130, 24});
      buy.addComponent<Image>().setColor(Color(0.8f, 0.3f, 0.15f));
      buy.addComponent<Button>().setInteractable(column % 3 != 0);
      label(buy, "Label", "BUY", 16, {0, 0}, {130, 24});
    }
  }

  GameObject& side = scene.createRoot("Settings");
  Canvas& sideCanvas = side.addComponent<Canvas>();
  sideCanvas.setScaleMode(CanvasScaleMode::ConstantPixelSize);
  sideCanvas.setSortOrder(2);
  for (int i = 0; i < 4; ++i) {
    GameObject& track = side.addChild("Slider" + std::to_string(i));
    place(track, {1000, 400.0f + static_cast<float>(i) * 50}, {260, 20});
    track.addComponent<Image>().setColor(Color(0.3f, 0.3f, 0.3f));
    GameObject& bar = track.addChild("Fill");
    RectTransform& barRect = place(bar, {0, 0}, {0, 0});
    bar.addComponent<Image>().setColor(Color(0.9f, 0.6f, 0.1f));
    Slider& slider = track.addComponent<Slider>();
    slider.setFillRect(&barRect);
    slider.setValue(0.25f * static_cast<float>(i + 1));
  }
  Text& about =
      label(side, "About",
            "Every gun can be upgraded in damage, range, accuracy and clip size. "
            "Upgrades cost coins; rare guns need gold. <color=#80FF80FF>Tap a card</color> "
            "to see its figures, or buy it straight away.",
            16, {1000, 100}, {260, 250});
  about.setAlignment(TextAnchor::UpperLeft);
}

constexpr int kProps = 800;

// A mission-sized world, inactive until a benchmark turns it on: a 240 m square of ground under a
// sun, with props (crates, barrels, walls, soldiers' capsules) in a seeded scatter, seen by a
// camera at head height.
GameObject& buildWorld(Scene& scene) {
  GameObject& world = scene.createRoot("World");
  world.setActive(false);
  GameObject& eye = world.addChild("Eye");
  eye.setTag(Camera::kMainCameraTag);
  eye.transform().setPosition({0, 1.7f, -20});
  eye.transform().setRotation(Quaternion::Euler(8, 20, 0));
  eye.addComponent<Camera>().setClearFlags(CameraClearFlags::Skybox);
  GameObject& sun = world.addChild("Sun");
  sun.transform().setRotation(Quaternion::Euler(50, 30, 0));
  sun.addComponent<Light>();
  GameObject& ground = world.addChild("Ground");
  ground.transform().setLocalScale({24, 1, 24});
  ground.addComponent<MeshRenderer>().setMesh(PrimitiveType::Plane);
  ground.getComponent<MeshRenderer>()->setMaterial(
      std::make_shared<Material>("ground", Color(0.42f, 0.5f, 0.3f)));
  // These three tables are read with the same index, i % 4: crate, barrel, wall, soldier. A new
  // kind needs an entry in each, a new modulus and a look at the height rule below.
  const std::array<PrimitiveType, 4> shapes{PrimitiveType::Cube, PrimitiveType::Cylinder,
                                            PrimitiveType::Cube, PrimitiveType::Capsule};
  const std::array<Vector3, 4> sizes{Vector3{1, 1, 1}, Vector3{0.6f, 0.45f, 0.6f},
                                     Vector3{6, 3, 0.4f}, Vector3{0.5f, 0.9f, 0.5f}};
  const std::array<Color, 4> colours{Color(0.55f, 0.38f, 0.2f), Color(0.7f, 0.15f, 0.1f),
                                     Color(0.55f, 0.54f, 0.5f), Color(0.33f, 0.42f, 0.18f)};
  // A fixed seed makes the scatter the same on every run, so that timings and cull counts can be
  // compared.
  std::uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    // Keeps the upper 24 bits and divides by 2^24, giving a value in [0, 1). A float holds 24 bits
    // exactly, so the result cannot round up to 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < kProps; ++i) {
    const auto kind = static_cast<std::size_t>(i % 4);
    GameObject& prop = world.addChild("Prop" + std::to_string(i));
    // Braces evaluate left to right, so x takes its draw before z. The height puts each prop's
    // foot on the ground: a cube is 1 unit tall and needs half its scale (a wall of 3 sits at
    // 1.5), while cylinders and capsules are 2 units tall and need the whole scale.
    prop.transform().setPosition({next() * 240 - 120,
                                  sizes[kind].y * (kind == 1 || kind == 3 ? 1.0f : 0.5f),
                                  next() * 240 - 120});
    prop.transform().setRotation(Quaternion::Euler(0, next() * 360, 0));
    prop.transform().setLocalScale(sizes[kind]);
    MeshRenderer& renderer = prop.addComponent<MeshRenderer>();
    renderer.setMesh(shapes[kind]);
    renderer.setMaterial(std::make_shared<Material>("prop", colours[kind]));
  }
  return world;
}

// Member order matters: the engine comes first because the scene is made from it, and both are
// ready before the constructor body fills the scene. The body ends with one frame so that the
// first one stays out of the timings.
struct Bench {
  Bench() {
    Log::setEcho(false);
    UiScreen::setSize(1280, 720);
    buildScreen(scene);
    engine.frame(kFrame);
  }
  Engine engine;
  Scene& scene = engine.scenes().replaceWithEmpty("bench");
  std::unique_ptr<render::GameWindow> window;
  std::string windowError;
  bool triedWindow = false;

  // The first call tries to open the window; later calls return the same result. After a failure
  // the pointer stays null and windowError keeps its text, so the drawing benchmarks all skip with
  // the same reason and none tries again.
  render::GameWindow* openWindow() {
    if (!triedWindow) {
      triedWindow = true;
      render::WindowOptions options;
      options.hidden = true;
      options.vsync = false;
      options.allowOffscreen = true;
      window = render::GameWindow::open(engine, options, windowError);
    }
    return window.get();
  }
};

Bench& bench() {
  static Bench instance;
  return instance;
}

void BM_EngineFrame(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    b.engine.frame(kFrame);
  }
}

// The UI turned into ImGui's draw list (layout, text, shapes): the renderer's own CPU work.
void BM_UiDrawList(benchmark::State& state) {
  // Fetched so that the UI screen exists: the renderer is given no scene and finds the canvases by
  // itself.
  Bench& b = bench();
  render::FontSet fonts("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  // The context borrows the font set's atlas, so it has to be destroyed before fonts goes out of
  // scope; the explicit destroy after the loop sees to that.
  ImGuiContext* context = ImGui::CreateContext(&fonts.atlas());
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::GetIO().DisplaySize = ImVec2(1280, 720);
  render::UiRenderer renderer(fonts);
  for (auto _ : state) {
    // NewFrame empties the background draw list, so each iteration builds it from nothing.
    // EndFrame is enough to close the frame, as nothing is rendered from it.
    ImGui::NewFrame();
    renderer.draw(*ImGui::GetBackgroundDrawList(), 720, nullptr, nullptr);
    ImGui::EndFrame();
  }
  ImGui::DestroyContext(context);
  (void)b;
}

// A whole picture: the 3D pass, grading, the UI and showing it, finished by the GL.
void BM_DrawFrame(benchmark::State& state) {
  render::GameWindow* window = bench().openWindow();
  if (window == nullptr) {
    state.SkipWithError(("no display, drawing not measured: " + bench().windowError).c_str());
    return;
  }
  state.SetLabel("on " + render::GameWindow::videoDriver());
  for (auto _ : state) {
    window->draw();
    // GL calls may return with their work still queued; waiting here puts that work inside the
    // iteration that caused it.
    glFinish();
  }
}

// Five seconds in the window at a 60 fps target without vsync, paced by the window's own sleeps:
// about 300 frames (285 to 315) when the machine has the time to draw them.
void BM_PacedRun(benchmark::State& state) {
  render::GameWindow* window = bench().openWindow();
  if (window == nullptr) {
    state.SkipWithError(("no display, pacing not measured: " + bench().windowError).c_str());
    return;
  }
  Clock& clock = bench().engine.clock();
  const int target = clock.targetFrameRate();
  clock.setTargetFrameRate(60);
  render::RunOptions run;
  run.seconds = 5;
  std::int64_t drawn = 0;
  for (auto _ : state) {
    // The window counts frames over its whole life, including those of earlier benchmarks, so this
    // run's share is a difference: 900 before and 1,200 after means 300.
    const std::int64_t before = window->framesDrawn();
    window->run(run);
    drawn = window->framesDrawn() - before;
  }
  clock.setTargetFrameRate(target);
  state.counters["frames"] = static_cast<double>(drawn);
  state.counters["fps"] = window->frameStats().framesPerSecond();
  state.counters["within_300_15"] = drawn >= 285 && drawn <= 315 ? 1 : 0;
}

// The world instead of the UI screen: shadows, fog and patterns over 800 props, most of them
// out of view or out of the shadow's reach.
void BM_WorldFrame(benchmark::State& state) {
  Bench& b = bench();
  render::GameWindow* window = b.openWindow();
  if (window == nullptr) {
    state.SkipWithError(("no display, drawing not measured: " + b.windowError).c_str());
    return;
  }
  // The library may call this function several times while it settles the iteration count; the
  // static builds the world only on the first call.
  static GameObject& world = buildWorld(b.scene);
  for (const char* canvas : {"Backdrop", "Armory", "Settings"}) {
    b.scene.findByPath(std::string("/") + canvas)->setActive(false);
  }
  world.setActive(true);
  // One untimed frame lets the engine take up the switch from UI to world. The loop then only
  // draws, so the engine stands still and each iteration shows the same view.
  b.engine.frame(kFrame);
  for (auto _ : state) {
    window->draw();
    glFinish();
  }
  const render::SceneRenderer::Stats& stats = window->sceneRenderer().stats();
  state.counters["draws"] = stats.drawCalls;
  state.counters["drawn"] = stats.shapesDrawn;
  state.counters["culled"] = stats.shapesCulled;
  state.counters["casters"] = stats.shadowCasters;
  // Puts the UI screen back for BM_PacedRun and for a further call of this function. The lookup
  // has to find the canvases while they are inactive.
  world.setActive(false);
  for (const char* canvas : {"Backdrop", "Armory", "Settings"}) {
    b.scene.findByPath(std::string("/") + canvas)->setActive(true);
  }
  b.engine.frame(kFrame);
}

// The first four names are also the keys that FrameReporter::summary looks up, so renaming a
// function here means changing the string there.
BENCHMARK(BM_EngineFrame);
BENCHMARK(BM_UiDrawList);
BENCHMARK(BM_DrawFrame);
BENCHMARK(BM_WorldFrame);
// One iteration is already five seconds, and its sleeps would be missing from CPU time, hence real
// time.
BENCHMARK(BM_PacedRun)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Prints the per-frame costs side by side after the usual table.
class FrameReporter : public benchmark::ConsoleReporter {
 public:
  // Stores the results, then hands the runs on so that the usual table still appears. A skipped
  // run has error_occurred set and leaves no entry, which the summary prints as not measured.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (!run.error_occurred && run.iterations > 0) {
        cpu_[run.benchmark_name()] = run.GetAdjustedCPUTime();
        wall_[run.benchmark_name()] = run.GetAdjustedRealTime();
        // Only the paced run sets this counter. It is found this way because its reported name
        // carries suffixes for the fixed iteration count and real time, not the bare function
        // name.
        if (const auto frames = run.counters.find("frames"); frames != run.counters.end()) {
          pacedFrames_ = frames->second.value;
        }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void summary() const {
    std::printf("\nper frame:\n");
    const auto line = [this](const char* name, const char* label) {
      const auto it = cpu_.find(name);
      if (it == cpu_.end()) {
        std::printf("  %-40s not measured\n", label);
        return;
      }
      // Times arrive in nanoseconds, the library's default unit, so 2,500,000 prints as 2500.000
      // us. Both maps are filled together, so a name found in one is in the other.
      std::printf("  %-40s %10.3f us CPU  %10.3f us wall\n", label, it->second / 1e3,
                  wall_.at(name) / 1e3);
    };
    line("BM_EngineFrame", "engine frame without drawing");
    line("BM_UiDrawList", "UI draw list (no GL)");
    line("BM_DrawFrame", "drawing one frame (3D, UI, present)");
    line("BM_WorldFrame", "drawing an 800-prop world (1280x720)");
    if (pacedFrames_ < 0) {
      std::printf("\n5 s paced at 60 fps without vsync: not measured\n");
    } else {
      std::printf("\n5 s paced at 60 fps without vsync: %.0f frames (300 +- 15 expected): %s\n",
                  pacedFrames_, pacedFrames_ >= 285 && pacedFrames_ <= 315 ? "ok" : "OUT OF RANGE");
    }
  }

 private:
  std::map<std::string, double> cpu_;
  std::map<std::string, double> wall_;
  // Below zero means that no paced run was recorded; 0 would be a real count.
  double pacedFrames_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  FrameReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.summary();
  benchmark::Shutdown();
  // The window goes before the engine, while SDL is still up.
  bench().window.reset();
  return 0;
}
