/*
 * Gives window tests a display and a small running game. VirtualDisplay starts Xvfb and points the
 * environment at it, so ensure() has to succeed before a window is opened. FixtureGame registers
 * the components, loads a fixture scene into a fresh engine and runs one frame; tests then reach
 * scene objects by path and read the public counters on the probe components.
 */
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/audio/register_audio.h"
#include "platform/engine/component_class.h"
#include "platform/engine/engine.h"
#include "platform/engine/graphics/graphics_fields.h"
#include "platform/engine/graphics/immediate.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/graphics/register_graphics.h"
#include "platform/engine/input/input.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene_file/json_scene_source.h"
#include "platform/engine/ui/register_ui.h"
#include "platform/engine/ui/sprites.h"
#include "platform/engine/ui/ui_screen.h"

extern char** environ;

namespace engine::render {

// An X server of the tests' own (Xvfb, started once per test program and stopped at its end), so
// that windows open the same way on every machine and no window manager moves focus about.
class VirtualDisplay {
 public:
  // True when a display is ready; else `why` says what is missing.
  static bool ensure(std::string& why) {
    // Built on the first call and destroyed at program exit; later calls return the same outcome,
    // so a failed start is not tried again.
    static VirtualDisplay display;
    why = display.problem_;
    return display.problem_.empty();
  }

 private:
  VirtualDisplay() {
    const std::string xvfb = findProgram("Xvfb");
    if (xvfb.empty()) {
      // Without Xvfb an existing DISPLAY is used as it is; pid_ stays -1 and nothing is stopped at
      // the end.
      if (std::getenv("DISPLAY") == nullptr) {
        problem_ = "Xvfb is not installed and no DISPLAY is set";
      }
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      problem_ = "no pipe for Xvfb";
      return;
    }
    // Xvfb picks a free display itself and writes its number and a newline to this descriptor once
    // it is ready.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {xvfb,          "-displayfd", fd,    "-screen", "0",
                                     "1600x900x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn call
    // returns.
    for (std::string& a : args) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing our copy of the write end lets the read below see end of file if Xvfb dies;
    // otherwise it would sit out the timeout.
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      problem_ = "Xvfb does not start";
      // A failed spawn may leave any value here, and the destructor acts on a positive one.
      pid_ = -1;
      return;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    // Waits up to 10 seconds for each byte and stops at a timeout, end of file or the newline.
    // "99" and a newline give DISPLAY ":99".
    while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
      number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
      problem_ = "Xvfb gave no display number";
      return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // The final 0 keeps an audio driver that is already set, unlike the two forced values above.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }

  ~VirtualDisplay() {
    // The check matters because kill with -1 would signal each process the user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  static std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
      // The last folder has no colon after it, so the failed find is clamped to the length.
      // "/a:/b" gives 0 to 2, then 3 to 5, then start is 6 and the loop ends.
      const std::size_t end = std::min(folders.find(':', start), folders.size());
      const std::filesystem::path candidate =
          std::filesystem::path(folders.substr(start, end - start)) / name;
      if (access(candidate.c_str(), X_OK) == 0) {
        return candidate.string();
      }
      start = end + 1;
    }
    return "";
  }

  pid_t pid_ = -1;
  std::string problem_;
};

inline std::filesystem::path fixtureData() {
  return std::filesystem::path(COMMANDO_SOURCE_DIR) / "tests/platform/render/fixtures/data";
}

// Test components the fixture scenes name.
class ClickCounter final : public Component {
 public:
  ENGINE_CLASS(ClickCounter) { c.operation(ENGINE_MEMBER(Count)); }
  void Count() { ++clicks; }
  int clicks = 0;
};

// What the frame's input looked like to game code, and the pause callbacks it got.
class InputProbe final : public Component {
 public:
  ENGINE_CLASS(InputProbe) {}
  void Update() override {
    // A press is reported for a single frame; the flag stays set so that a test can look after
    // several frames.
    cancelDown = cancelDown || Input::getButtonDown(Input::button(InputNames::kCancel));
    ++updates;
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

  bool cancelDown = false;
  int updates = 0;
  std::vector<bool> pauses;
};

// Covers the picture with the colour of its material after the camera has drawn.
class ScreenFade final : public Component {
 public:
  ENGINE_CLASS(ScreenFade) { c.field(ENGINE_MEMBER(fadeMaterial)); }
  void OnPostRender() override {
    // Returns before PushMatrix, so that push and pop stay paired.
    if (!fadeMaterial) {
      return;
    }
    fadeMaterial->SetPass(0);
    GL::PushMatrix();
    GL::LoadOrtho();
    GL::Color(fadeMaterial->color());
    GL::Begin(GL::QUADS);
    GL::Vertex3(0, 0, -12);
    GL::Vertex3(0, 1, -12);
    GL::Vertex3(1, 1, -12);
    GL::Vertex3(1, 0, -12);
    GL::End();
    GL::PopMatrix();
  }

  MaterialRef fadeMaterial;
};

inline void registerTestComponents() {
  registerUiComponents();
  registerGraphicsComponents();
  registerAudioComponents();
  auto& registry = ComponentRegistry::instance();
  registry.add<ClickCounter>();
  registry.add<InputProbe>();
  registry.add<ScreenFade>();
}

// The engine running the fixture scenes, the way the game runs its own.
class FixtureGame {
 public:
  explicit FixtureGame(int scene)
      : paths_(PathOptions{
            fixtureData(), std::filesystem::temp_directory_path() / "commando-render", {}}),
        source_(fixtureData()) {
    // The log and the screen size are shared beyond this object, so they are put in a known state
    // before the engine exists.
    Log::setEcho(false);
    Log::clear();
    UiScreen::setSize(UiScreen::kDefaultWidth, UiScreen::kDefaultHeight);
    registerTestComponents();
    engine_ = std::make_unique<Engine>();
    engine_->services().provide(&paths_);
    engine_->scenes().setSource(&source_);
    engine_->scenes().setBlockingAsyncLoads(true);
    engine_->scenes().loadScene(scene);
    engine_->frame(1.0 / 60);
  }
  ~FixtureGame() {
    // The engine goes first, while paths_ and source_, which it was given by pointer, still exist
    // and before the screen size is put back.
    engine_.reset();
    UiScreen::setSize(UiScreen::kDefaultWidth, UiScreen::kDefaultHeight);
  }

  Engine& engine() { return *engine_; }
  template <class T>
  T& component(const std::string& path) {
    GameObject* object = engine_->scenes().findByPath(path);
    return *object->getComponent<T>();
  }

 private:
  Paths paths_;
  JsonSceneSource source_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::render
