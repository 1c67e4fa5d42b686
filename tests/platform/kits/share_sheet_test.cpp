/*
 * Checks that a share request ends up as a numbered JSON file in an outbox folder, with its
 * pictures encoded as PNG files in a second folder. Requests are built by chained calls and take
 * effect at share(); attachments that cannot be made are dropped while the request is being built.
 * RecordingShareSheet keeps the requests in memory but still writes the pictures. Each test gets
 * its own temporary folder, so numbering starts at 1 every time.
 */
#include "platform/kits/share_sheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "kit_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using kits_test::readFile;

class ShareSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  // Text that is not valid JSON makes parse throw, which fails the test.
  nlohmann::json outboxFile(const std::string& name) const {
    return nlohmann::json::parse(readFile(outbox_ / name));
  }

  // The order of these members matters: both paths are made from folder_, the sheet from both
  // paths, and icon_ from pixels_, and members are initialised in the order they are declared.
  support::TempDir folder_{"kits"};
  fs::path outbox_ = folder_.path() / "share-outbox";
  fs::path pictures_ = folder_.path() / "cache";
  LocalShareSheet sheet_{outbox_, pictures_};
  // Two by two pixels of four bytes, 16 bytes in all. The parentheses matter: braces would make a
  // vector holding the two values 16 and 200.
  const std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(2 * 2 * 4, 200);
  const RgbaImage icon_{2, 2, pixels_};
};

TEST_F(ShareSheetTest, EachShareIsOneFileInTheOutbox) {
  // The space in the name checks that the path reaches the JSON unchanged.
  const fs::path attached = folder_.path() / "shared img.png";
  std::ofstream(attached) << "png";
  sheet_.createRequest()
      .setText("Get Your Game Now From com.commando.game")
      .addFile(attached)
      .share();
  sheet_.createRequest()
      .addImage(icon_, "Image.png")
      .setText("Get Your Game Now from https://store/x")
      .share();

  const nlohmann::json first = outboxFile("share-000001.json");
  EXPECT_EQ(first["text"], "Get Your Game Now From com.commando.game");
  ASSERT_EQ(first["attachments"].size(), 1u);
  // Comparing the whole object also shows that no mimeType key is written when none was given.
  EXPECT_EQ(first["attachments"][0], nlohmann::json({{"path", attached.string()}}));

  const nlohmann::json second = outboxFile("share-000002.json");
  EXPECT_EQ(second["text"], "Get Your Game Now from https://store/x");
  const fs::path picture = pictures_ / "Image.png";
  EXPECT_EQ(second["attachments"][0],
            nlohmann::json({{"path", picture.string()}, {"mimeType", "image/png"}}));
  // A PNG file starts with a non-text byte followed by the letters PNG, so the comparison skips
  // the first byte.
  EXPECT_EQ(readFile(picture).substr(1, 3), "PNG");
  EXPECT_EQ(Log::count("Share: " + (outbox_ / "share-000002.json").string() + ": " + second.dump()),
            1u);
}

TEST_F(ShareSheetTest, NumbersGoOnAfterEarlierShares) {
  sheet_.createRequest().setText("one").share();
  // A second sheet on the same outbox stands for a later run. Starting again at 1 would overwrite
  // the first share.
  LocalShareSheet later(outbox_, pictures_);
  later.createRequest().setText("two").share();
  EXPECT_EQ(outboxFile("share-000001.json")["text"], "one");
  EXPECT_EQ(outboxFile("share-000002.json")["text"], "two");
}

TEST_F(ShareSheetTest, AttachmentsThatCannotBeMadeAreLeftOut) {
  ShareRequest request = sheet_.createRequest();
  // Four different reasons to refuse: the file does not exist, the name climbs out of the picture
  // folder, 3 by 3 pixels need 36 bytes but 16 are given, and the path is a folder. Each leaves
  // one log line.
  request.addFile(folder_.path() / "absent.png", "image/png")
      .addImage(icon_, "../escape.png")
      .addImage(RgbaImage{3, 3, pixels_}, "wrong-size.png")
      .addFile(folder_.path(), "text/plain");
  EXPECT_TRUE(request.attachments().empty());
  EXPECT_EQ(Log::lines().size(), 4u);
  // The picture folder lies directly in folder_, so this is where the climbing name would have
  // landed.
  EXPECT_FALSE(fs::exists(folder_.path() / "escape.png"));
  request.setText("only text").share();
  EXPECT_TRUE(outboxFile("share-000001.json")["attachments"].empty());
}

TEST_F(ShareSheetTest, APictureWithTheSameNameReplacesTheEarlierOne) {
  RecordingShareSheet recorder(pictures_);
  recorder.createRequest().addImage(icon_, "Image.png").share();
  const std::vector<std::uint8_t> dark(2 * 2 * 4, 10);
  recorder.createRequest().addImage(RgbaImage{2, 2, dark}, "Image.png").share();
  ASSERT_EQ(recorder.shares().size(), 2u);
  EXPECT_EQ(recorder.shares()[0].attachments()[0].path, recorder.shares()[1].attachments()[0].path);
  // Counts the directory entries: one picture remains, so the second share wrote over the file
  // that the first one also points to.
  EXPECT_EQ(std::distance(fs::directory_iterator(pictures_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace engine
