/*
 * Builds the temporary data folder and lends its paths to the engine before a test writes its
 * files.
 */
#include "support/data_folder_fixture.h"

#include <fstream>
#include <utility>

namespace support {

DataFolderFixture::DataFolderFixture(std::string assetFolder, std::string extension)
    : assetFolder_(std::move(assetFolder)),
      extension_(std::move(extension)),
      paths_(engine::PathOptions{folder_, folder_ / "user", folder_ / "cache"}) {
  engine::Log::setEcho(false);
  engine::Log::clear();
  std::filesystem::create_directories(folder_ / assetFolder_);
  engine_.services().provide(&paths_);
}

void DataFolderFixture::write(const std::string& name, const std::string& contents) {
  // The temporary stream closes at the end of the statement, so the contents are written out
  // before the caller loads them.
  std::ofstream(folder_ / assetFolder_ / (name + extension_), std::ios::binary) << contents;
}

}  // namespace support
