/*
 * Runs the built executable through the shell and checks its exit status, its output and what it
 * leaves on disk. Most tests go through run(), which writes the input file, waits for the process
 * and reads both output files back. Scripts, streams and the save folders that tests name lie in
 * one temporary folder per test, so runs inside a test can build on each other. The tests expect
 * status 0 for success, 1 for a script that fails or cannot be read, 2 for a usage error, 3 for a
 * save folder in use and 4 for missing game data.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/settings_store.h"
#include "support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Scenes made of shipped components only, as the executable knows no test classes.
const fs::path kFixtureData = fs::path(COMMANDO_SOURCE_DIR) / "tests/app/fixtures/binary_data";

// The built executable, run as a player would run it.
class CommandoBinaryTest : public ::testing::Test {
 protected:
  struct Result {
    int status = -1;
    std::string out;
    std::string err;
  };

  // A fatal failure in SetUp keeps the test body from running, so a missing executable is reported
  // as such and not as a strange exit status.
  void SetUp() override { ASSERT_TRUE(fs::exists(binary())) << binary() << " is not built"; }

  static fs::path binary() { return fs::path(COMMANDO_BINARY_DIR) / "src/app/commando"; }

  // Single quotes keep the shell from splitting or expanding the path, which therefore must not
  // contain a single quote itself.
  static std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

  // Runs the game with `arguments`; `input` goes to its standard input.
  // `environment` goes before the command, e.g. "env -u DISPLAY ".
  Result run(const std::string& arguments, const std::string& input = "",
             const std::string& environment = "") {
    const fs::path in = dir_.path() / "stdin.txt";
    const fs::path out = dir_.path() / "stdout.txt";
    const fs::path err = dir_.path() / "stderr.txt";
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // command starts.
    std::ofstream(in) << input;
    // The environment and the arguments are pasted in as they are, for the shell to split. Callers
    // quote their own paths, and a non-empty environment must end with a space.
    const std::string command = environment + quoted(binary()) + " " + arguments + " <" +
                                quoted(in) + " >" + quoted(out) + " 2>" + quoted(err);
    const int raw = std::system(command.c_str());
    Result result;
    // std::system returns a wait status, from which the exit code has to be extracted. If there
    // was no normal exit the result is -1, which equals none of the statuses the tests expect.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = read(out);
    result.err = read(err);
    return result;
  }

  // Each call writes the same file, so a new script replaces the one before it.
  std::string script(const std::string& text) {
    const fs::path file = dir_.path() / "script.txt";
    std::ofstream(file) << text;
    return quoted(file);
  }

  // The save folder is the same for each call within a test, so preferences saved by one run are
  // there for the next.
  std::string fixtureOptions() {
    return "--data " + quoted(kFixtureData) + " --save-dir " + quoted(dir_.path() / "save");
  }

  // A file that cannot be opened gives an empty string, not an error.
  static std::string read(const fs::path& file) {
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
  }

  support::TempDir dir_;
};

TEST_F(CommandoBinaryTest, ASecondCopyOnTheSameSaveFolderIsRefusedAndChangesNothing) {
  const std::string options =
      "--headless --script " + script("set-pref runs int 2\n") + " " + fixtureOptions();
  {
    // Stands in for a first copy of the game by holding the store open. The enclosing block sets
    // its lifetime: the store is closed before the last run below.
    engine::SettingsStore running(dir_.path() / "save" / "prefs.db");
    running.setInt("runs", 1);
    const Result refused = run(options);
    EXPECT_EQ(refused.status, 3);
    EXPECT_NE(refused.err.find("commando: another copy of the game is running with the save "
                               "folder " +
                               (dir_.path() / "save").string() + "; close it first"),
              std::string::npos)
        << refused.err;
    // The refused run's script would have written 2, so finding 1 shows that it never got that
    // far.
    EXPECT_EQ(running.getInt("runs"), 1);
    EXPECT_TRUE(running.setInt("runs", 5)) << "the first copy keeps saving";
  }
  EXPECT_EQ(run(options).status, 0) << "once the first copy is gone";
}

TEST_F(CommandoBinaryTest, ScriptExitStatusFollowsTheScript) {
  Result passed = run("--headless --script " + script("load-scene 1\nset-pref runs int 1\n") + " " +
                      fixtureOptions());
  EXPECT_EQ(passed.status, 0) << passed.err;
  EXPECT_TRUE(fs::exists(dir_.path() / "save" / "prefs.db"));

  Result failed =
      run("--headless --script " + script("expect-pref runs 1\nexpect-scene 1  # starts on 0\n") +
          " " + fixtureOptions());
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("script:2: expect-scene 1: expected scene 1, found scene 0 "
                            "\"Fixture\"\n"),
            std::string::npos)
      << failed.err;
}

TEST_F(CommandoBinaryTest, ScriptFromStandardInputAndDumpsOnStandardOutput) {
  Result result =
      run("--headless --script - " + fixtureOptions(), "set-pref coins int 7\ndump-prefs\n");
  EXPECT_EQ(result.status, 0) << result.err;
  // Compares the whole output, so the game may print nothing else to standard output in such a
  // run.
  EXPECT_EQ(result.out, "coins int 7\n");
}

TEST_F(CommandoBinaryTest, UnreadableScriptFails) {
  Result result =
      run("--headless --script " + quoted(dir_.path() / "none.txt") + " " + fixtureOptions());
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot run the script"), std::string::npos) << result.err;
}

TEST_F(CommandoBinaryTest, WithoutADisplayItSaysSoAndRunsHeadless) {
  // No --headless is passed: with both display variables removed, the game has to fall back by
  // itself.
  Result result = run("--frames 5 " + fixtureOptions(), "", "env -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find(": running headless\n"), std::string::npos) << result.err;
}

TEST_F(CommandoBinaryTest, ABadWindowSizeIsAUsageError) {
  Result result = run("--window 1280by720 --frames 1 " + fixtureOptions());
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("expected WxH, such as 1280x720, found 1280by720"), std::string::npos)
      << result.err;
}

TEST_F(CommandoBinaryTest, ShippedDemoRunsThrough) {
  // Neither --script nor --frames is given, so the run has to come to an end on its own.
  Result result = run("--headless --data " + quoted(fs::path(COMMANDO_SOURCE_DIR) / "data") +
                      " --save-dir " + quoted(dir_.path() / "save"));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("scene 0 \"Splash\"\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("scene 1 \"MainMenu\"\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("scene 2 \"ChapterScreen\"\n"), std::string::npos) << result.out;
}

TEST_F(CommandoBinaryTest, AFirstSceneItCannotReadIsReportedAndTheRunGoesOn) {
  const fs::path data = dir_.path() / "data";
  // Works on a copy, as the scene file is overwritten next and the fixture must stay as it is.
  fs::copy(kFixtureData, data, fs::copy_options::recursive);
  // 1e400 is well-formed as a JSON number but beyond the range of a double, which ends near
  // 1.8e308, so the failure comes from reading the value.
  std::ofstream(data / "scenes" / "0_Fixture.json", std::ios::trunc)
      << R"({"name": "Fixture", "objects": [{"name": "Far", "transform": {"position": [1e400, 0, 0]}}]})";
  Result result = run("--headless --frames 3 --data " + quoted(data) + " --save-dir " +
                      quoted(dir_.path() / "save"));
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("Scene file data/scenes/0_Fixture.json: malformed JSON: number "
                            "overflow parsing '1e400'"),
            std::string::npos)
      << result.err;
}

TEST_F(CommandoBinaryTest, WithoutGameDataItSaysWhereItLookedAndFails) {
  const fs::path alone = dir_.path() / "alone";
  fs::create_directories(alone);
  // The copy stands alone in an empty folder, with no game data beside it. run() is of no use here
  // because it starts the executable in the build tree.
  fs::copy_file(binary(), alone / "commando");
  const std::string command = quoted(alone / "commando") + " --headless --frames 1 --save-dir " +
                              quoted(dir_.path() / "save") + " 2>" + quoted(dir_.path() / "err");
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 4);
  const std::string err = read(dir_.path() / "err");
  EXPECT_NE(err.find("no data folder found near " + alone.string()), std::string::npos) << err;
  EXPECT_NE(err.find("pass the data folder with --data"), std::string::npos) << err;
}

// Without --save-dir the demo makes a save folder of its own: the player's store is left alone
// and every run starts fresh, so it passes every time.
TEST_F(CommandoBinaryTest, TheDemoRunsOnAFreshSaveEveryTime) {
  const fs::path home = dir_.path() / "home";
  // Sends the default data and cache locations into the temporary folder, so the check below can
  // look for a player's store without touching a real one.
  const std::string environment =
      "XDG_DATA_HOME=" + quoted(home) + " XDG_CACHE_HOME=" + quoted(dir_.path() / "cache") + " ";
  const std::string data = "--data " + quoted(fs::path(COMMANDO_SOURCE_DIR) / "data");
  // Repeated runs would show any state that one demo leaves behind for the next.
  for (int i = 0; i < 3; ++i) {
    Result result = run("--headless " + data, "", environment);
    ASSERT_EQ(result.status, 0) << "run " << i << ": " << result.err;
  }
  EXPECT_FALSE(fs::exists(home / "commando" / "prefs.db"));
}

TEST_F(CommandoBinaryTest, QuittingEndsAScriptRunThatCanExpectIt) {
  const std::string data = "--data " + quoted(fs::path(COMMANDO_SOURCE_DIR) / "data") +
                           " --save-dir " + quoted(dir_.path() / "save");
  const std::string quit =
      "until-scene 1 8\nseconds 1\nclick /Canvas/Side/Exit\nseconds 1\n"
      "click /Canvas/ExitPanel/Window/Quit\n";
  // The script goes on after the game has quit, so it can still check the quit and the scene it
  // happened in.
  Result expected = run("--headless --script - " + data, quit + "expect-quit\nexpect-scene 7\n");
  EXPECT_EQ(expected.status, 0) << expected.err;
  // The same start without the clicks shows that expect-quit does fail while the game is running.
  Result still = run("--headless --script - " + data, "until-scene 1 8\nexpect-quit\n");
  EXPECT_EQ(still.status, 1);
  EXPECT_NE(still.err.find("expected the game to have quit, found it still running"),
            std::string::npos)
      << still.err;
}

TEST_F(CommandoBinaryTest, HelpListsEveryOptionAndUsageErrorsExitTwo) {
  Result help = run("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--headless", "--script", "--frames", "--data", "--save-dir", "--seed",
                             "--test-ads", "--fps", "--no-vsync", "--help"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // In order: two options that exclude each other, a negative count, a word in place of a number,
  // a folder that does not exist, and an option without its value.
  for (const char* arguments : {"--frames 3 --script x", "--frames -1", "--seed many",
                                "--data /nonexistent/commando", "--window"}) {
    Result bad = run(arguments);
    EXPECT_EQ(bad.status, 2) << arguments;
    EXPECT_NE(bad.err.find("Run with --help"), std::string::npos) << arguments << ": " << bad.err;
  }
}

}  // namespace
}  // namespace app
