/*
 * Checks how the weapon catalogue loads one text file of six numbers per gun on waking, and how it
 * writes a row back. A test puts files into a private shipped or saved folder, wakes a catalogue
 * whose rows hold known defaults, then compares the rows and counts the error lines in the log.
 * The log and the current paths are shared by the whole process, so the fixture resets them and
 * tests clear the log before counting.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "armory/file_handling.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene.h"
#include "support/temp_dir.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Row = std::array<float, 6>;

// No test file has a line of 9, so a 9 in a loaded row marks an entry that the file did not set.
constexpr Row kDefaults{9, 9, 9, 9, 9, 9};

// Binary mode keeps line ends as they are, so an exact comparison also sees a stray one. A missing
// file reads as an empty string.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh temporary folder has no WeaponData in it, so the parent is made first. An existing file
// is replaced.
void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

std::size_t errorLines() {
  std::size_t count = 0;
  for (const engine::LogLine& line : engine::Log::lines()) {
    count += line.level == engine::LogLevel::Error ? 1 : 0;
  }
  return count;
}

// A catalogue over a private data folder (shipped files) and user folder (saved files).
class WeaponCatalogueTest : public ::testing::Test {
 protected:
  // The paths are built from the two temporary folders, so those must stay declared above paths_.
  WeaponCatalogueTest() : paths_(engine::PathOptions{data_.path(), user_.path(), {}}) {
    engine::Log::setEcho(false);
    engine::Log::clear();
    engine::Paths::setCurrent(&paths_);
    engine_.scenes().replaceWithEmpty("test");
  }
  ~WeaponCatalogueTest() override {
    // The scene is taken down while the paths are still current; the pointer is cleared before
    // paths_ is destroyed.
    engine_.scenes().unloadAll();
    engine_.lifecycle().flushDestroyed();
    engine::Paths::setCurrent(nullptr);
  }

  fs::path shipped(int gun) const {
    return data_.path() / "WeaponData" / FileHandling::fileName(gun);
  }
  fs::path saved(int gun) const {
    return user_.path() / "WeaponData" / FileHandling::fileName(gun);
  }

  // Made with every row at kDefaults, as a scene would configure it, then woken.
  FileHandling& makeCatalogue() {
    engine::GameObject& object = engine_.scenes().activeScene().createRoot("Catalogue");
    // Waking reads the files, so the object is inactive while the defaults go in. Otherwise they
    // would overwrite the values just loaded.
    object.setActive(false);
    auto& catalogue = object.addComponent<FileHandling>();
    for (auto& row : catalogue.GunsDetails.FileNumber) {
      row.DataSet = kDefaults;
    }
    object.setActive(true);
    return catalogue;
  }

  support::TempDir data_;
  support::TempDir user_;
  engine::Paths paths_;
  engine::Engine engine_;
};

// The error count is for this file alone, without the lines about other guns.
struct FileCase {
  std::string name;
  std::string text;
  Row row;
  std::size_t errors;
};

TEST_F(WeaponCatalogueTest, ReadsEachLineIntoItsEntryAndStopsAtTheFirstBadOne) {
  // Reading stops at the first bad line, and good lines after it are not used: "120, 60, lots,
  // 0.15..." stores two values, leaves four at 9 and logs one error. A short file is no error, but
  // a line feed after the sixth value is, since it begins a seventh line. Entries 0, 3 and 5
  // (range, shot interval, clip size) must be above zero, while 1, 2 and 4 may be zero.
  const std::vector<FileCase> cases{
      {"line feeds", "120\n60\n25\n0.15\n50\n30", {120, 60, 25, 0.15f, 50, 30}, 0},
      {"carriage returns", "120\r\n60\r\n25\r\n0.15\r\n50\r\n30", {120, 60, 25, 0.15f, 50, 30}, 0},
      {"blanks around", " 120\t\n60 \n 25\n0.15\n50\n30 ", {120, 60, 25, 0.15f, 50, 30}, 0},
      {"fewer lines", "120\n60", {120, 60, 9, 9, 9, 9}, 0},
      {"a bad third line", "120\n60\nlots\n0.15\n50\n30", {120, 60, 9, 9, 9, 9}, 1},
      {"an empty line", "120\n\n25\n0.15\n50\n30", {120, 9, 9, 9, 9, 9}, 1},
      {"junk after a number", "120m\n60\n25\n0.15\n50\n30", kDefaults, 1},
      {"not a finite number", "nan\n60\n25\n0.15\n50\n30", kDefaults, 1},
      {"a line feed at the end", "120\n60\n25\n0.15\n50\n30\n", {120, 60, 25, 0.15f, 50, 30}, 1},
      {"more lines than values", "1\n2\n3\n4\n5\n6\n7", {1, 2, 3, 4, 5, 6}, 1},
      {"a negative damage", "120\n60\n-25\n0.15\n50\n30", {120, 60, 9, 9, 9, 9}, 1},
      {"a zero shot interval", "120\n60\n25\n0\n50\n30", {120, 60, 25, 9, 9, 9}, 1},
      {"a zero clip size", "120\n60\n25\n0.15\n50\n0", {120, 60, 25, 0.15f, 50, 9}, 1},
      {"zero range", "0\n60\n25\n0.15\n50\n30", kDefaults, 1},
      {"zero ammunition and force", "120\n0\n0\n0.15\n0\n30", {120, 0, 0, 0.15f, 0, 30}, 0},
      {"an absurd ammunition", "120\n1e30\n25\n0.15\n50\n30", {120, 9, 9, 9, 9, 9}, 1},
      {"a float past its range", "120\n60\n25\n0.15\n1e39\n30", {120, 60, 25, 0.15f, 9, 9}, 1},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::clear();
    writeFile(shipped(0), c.text);
    FileHandling& catalogue = makeCatalogue();
    EXPECT_EQ(catalogue.GunsDetails.FileNumber[0].DataSet, c.row);
    // Each of the six missing files logs one error, so a case with one bad line gives 7 in all.
    EXPECT_EQ(errorLines(), c.errors + 6) << "guns 1 to 6 have no file here";
    EXPECT_TRUE(catalogue.temp.empty());
    // Each case starts without the previous catalogue; destruction is deferred until the flush.
    engine::Destroy(catalogue.gameObject());
    engine_.lifecycle().flushDestroyed();
  }
}

// Only the start of a file is read, and a message quotes at most the start of a line.
TEST_F(WeaponCatalogueTest, AHugeFileIsNotReadWholeAndItsLinesAreCutInMessages) {
  struct Case {
    std::string name;
    std::string text;
    Row row;
  };
  // In the second case the two good lines are kept and the first empty line stops the reading, so
  // the other millions of line feeds add no further messages.
  const std::vector<Case> cases{
      {"a huge line", std::string(20'000'000, '7'), kDefaults},
      {"a huge tail of line feeds",
       "120\n60\n" + std::string(20'000'000, '\n'),
       {120, 60, 9, 9, 9, 9}},
      {"a long bad line", "120\n" + std::string(300, 'x'), {120, 9, 9, 9, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Log::clear();
    writeFile(shipped(0), c.text);
    FileHandling& catalogue = makeCatalogue();
    EXPECT_EQ(catalogue.GunsDetails.FileNumber[0].DataSet, c.row);
    std::size_t aboutGun0 = 0;
    for (const engine::LogLine& line : engine::Log::lines()) {
      EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 100);
      // The other guns log errors for their missing files too, so gun 0's message is picked out by
      // its path.
      aboutGun0 += line.text.find(shipped(0).string()) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(aboutGun0, 1u);
    engine::Destroy(catalogue.gameObject());
    engine_.lifecycle().flushDestroyed();
  }
}

TEST_F(WeaponCatalogueTest, TextFilesBeyondTheSevenGunsAreNamedInOneErrorLine) {
  // All seven guns get a valid file, so the only error left to log is the one about the extra
  // files.
  for (int gun = 0; gun < FileHandling::kGunCount; ++gun) {
    writeFile(shipped(gun), "1\n1\n1\n1\n1\n1");
  }
  writeFile(data_.path() / "WeaponData" / "7.txt", "1");
  writeFile(data_.path() / "WeaponData" / "extra.txt", "1");
  // Only .txt files count: seven guns, 7.txt and extra.txt make the 9 in the message.
  writeFile(data_.path() / "WeaponData" / "notes.md", "not a weapon file");
  makeCatalogue();
  EXPECT_EQ(errorLines(), 1u);
  EXPECT_TRUE(engine::Log::contains("Weapon data folder " + (data_.path() / "WeaponData").string() +
                                    ": 9 files for the 7 rows of the catalogue; 7.txt, extra.txt "
                                    "not read"));
}

TEST_F(WeaponCatalogueTest, ABadFileKeepsItsDefaultsAndTheOtherGunsStillLoad) {
  for (int gun = 0; gun < FileHandling::kGunCount; ++gun) {
    // The first value is the gun number plus one, so a row loaded into the wrong place shows: gun
    // 3 must begin with 4.
    writeFile(shipped(gun), std::to_string(gun + 1) + "\n1\n2\n3\n4\n5");
  }
  // One unreadable file and one missing file make the two errors expected at the end.
  writeFile(shipped(2), "bad");
  fs::remove(shipped(5));
  const FileHandling& catalogue = makeCatalogue();
  EXPECT_EQ(catalogue.GunsDetails.FileNumber[1].DataSet, (Row{2, 1, 2, 3, 4, 5}));
  EXPECT_EQ(catalogue.GunsDetails.FileNumber[2].DataSet, kDefaults);
  EXPECT_EQ(catalogue.GunsDetails.FileNumber[3].DataSet, (Row{4, 1, 2, 3, 4, 5}));
  EXPECT_EQ(catalogue.GunsDetails.FileNumber[5].DataSet, kDefaults);
  EXPECT_EQ(catalogue.GunsDetails.FileNumber[6].DataSet, (Row{7, 1, 2, 3, 4, 5}));
  EXPECT_EQ(errorLines(), 2u);
}

TEST_F(WeaponCatalogueTest, ASavedFileIsReadInsteadOfTheShippedOne) {
  writeFile(shipped(0), "1\n1\n1\n1\n1\n1");
  writeFile(shipped(1), "2\n2\n2\n2\n2\n2");
  // Only gun 1 has a saved file; gun 0 shows that the choice is made for each gun separately.
  writeFile(saved(1), "3\n3\n3\n3\n3\n3");
  const FileHandling& catalogue = makeCatalogue();
  EXPECT_EQ(catalogue.GunsDetails.FileNumber[0].DataSet, (Row{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(catalogue.GunsDetails.FileNumber[1].DataSet, (Row{3, 3, 3, 3, 3, 3}));
}

TEST_F(WeaponCatalogueTest, RowsAreWrittenWithSevenSignificantDigits) {
  FileHandling& catalogue = makeCatalogue();
  engine::Log::clear();
  // The values sit at the edge of seven digits: six would turn 1234567 into an exponent form, and
  // nine would show 199.99f as 199.990005. The text has no line feed at the end, because the
  // reader counts one as an error.
  const std::string text = catalogue.StringConverter({120.5f, 199.99f, 30, 0.1f, 1234567, 1e-4f});
  EXPECT_EQ(text, "120.5\n199.99\n30\n0.1\n1234567\n0.0001");
  EXPECT_TRUE(engine::Log::contains(text));
}

TEST_F(WeaponCatalogueTest, AWrittenRowReadsBackTheSameAndTheShippedFileStays) {
  writeFile(shipped(4), "150\n120\n28\n0.14\n80\n20");
  FileHandling& first = makeCatalogue();
  // Changing the row touches memory only; WriteData is what puts it into the user folder.
  first.GunsDetails.FileNumber[4].DataSet = {172.5f, 135, 31, 0.14f, 80, 22};
  first.WriteData(4);
  EXPECT_EQ(readFile(saved(4)), "172.5\n135\n31\n0.14\n80\n22");
  EXPECT_EQ(readFile(shipped(4)), "150\n120\n28\n0.14\n80\n20");
  EXPECT_TRUE(engine::Log::contains(saved(4).string()));
  // The second write meets an existing file. The folder must then hold just 4.txt, with no helper
  // file beside it.
  first.GunsDetails.FileNumber[4].DataSet[1] = 150;
  first.WriteData(4);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(saved(4).parent_path())) {
    files.push_back(entry.path().filename());
  }
  EXPECT_EQ(files, std::vector<fs::path>{"4.txt"}) << "replaced in place, nothing left behind";

  // The first catalogue is still alive here. The new one reads the saved file, so entry 1 is 150
  // from the second write and not 135 from the first.
  const FileHandling& second = makeCatalogue();
  EXPECT_EQ(FileHandling::THIS, &second) << "a later instance replaces the earlier one";
  EXPECT_EQ(second.GunsDetails.FileNumber[4].DataSet, (Row{172.5f, 150, 31, 0.14f, 80, 22}));
}

TEST_F(WeaponCatalogueTest, WriteDataRefusesNumbersThatAreNotGuns) {
  FileHandling& catalogue = makeCatalogue();
  engine::Log::clear();
  // 7 and -1 lie just outside the valid 0 to 6. Each is refused with its own error line before
  // even the folder is made.
  catalogue.WriteData(7);
  catalogue.WriteData(-1);
  EXPECT_FALSE(fs::exists(user_.path() / "WeaponData"));
  EXPECT_TRUE(
      engine::Log::contains("WriteData: no gun number 7 (guns are 0 to 6); nothing written"));
  EXPECT_EQ(errorLines(), 2u);
}

TEST_F(WeaponCatalogueTest, AFailedWriteIsLoggedAndTheRowStaysInMemory) {
  FileHandling& catalogue = makeCatalogue();
  // A plain file now has the folder's name, so the folder cannot be created and the write fails.
  // This comes after the catalogue has loaded, and the log is cleared so that only the failed
  // write is counted.
  writeFile(user_.path() / "WeaponData", "a file where the folder should be");
  engine::Log::clear();
  catalogue.GunsDetails.FileNumber[2].DataSet[2] = 40;
  catalogue.WriteData(2);
  EXPECT_EQ(errorLines(), 1u);
  EXPECT_EQ(catalogue.GunsDetails.FileNumber[2].DataSet[2], 40);
}

TEST_F(WeaponCatalogueTest, OnlyTheRegisteredInstanceClearsTheSingleInstance) {
  FileHandling& first = makeCatalogue();
  FileHandling& second = makeCatalogue();
  // The second catalogue has already taken over the pointer, so destroying the first must leave it
  // alone; clearing it without a check would lose a live instance.
  engine::Destroy(first.gameObject());
  engine_.lifecycle().flushDestroyed();
  EXPECT_EQ(FileHandling::THIS, &second);
  engine::Destroy(second.gameObject());
  engine_.lifecycle().flushDestroyed();
  EXPECT_EQ(FileHandling::THIS, nullptr);
}

}  // namespace
}  // namespace game
