#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/png.h"

namespace engine {

class ShareSheet;

struct ShareAttachment {
  std::filesystem::path path;
  // Empty when the caller gave no type.
  std::string mimeType;
};

// One share, put together step by step and then handed to the system's share chooser.
class ShareRequest {
 public:
  explicit ShareRequest(ShareSheet& sheet) : sheet_(&sheet) {}

  ShareRequest& setText(std::string text);
  // A file that does not exist is logged and left out.
  ShareRequest& addFile(std::filesystem::path path, std::string mimeType = {});
  // Writes the picture as a PNG file of this name into the share sheet's picture folder and
  // attaches it. A name with a folder in it, or a failed write, is logged and left out.
  ShareRequest& addImage(const RgbaImage& image, std::string_view fileName);
  // Shows the share chooser with what was set so far.
  void share();

  const std::string& text() const { return text_; }
  const std::vector<ShareAttachment>& attachments() const { return attachments_; }

 private:
  ShareSheet* sheet_;
  std::string text_;
  std::vector<ShareAttachment> attachments_;
};

// The system's share chooser.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;

  ShareRequest createRequest() { return ShareRequest(*this); }
  virtual void share(const ShareRequest& request) = 0;
  // Where pictures attached by addImage are written.
  virtual const std::filesystem::path& pictureFolder() const = 0;
};

// The desktop has no share chooser: each share is written as one JSON file into an outbox folder
// ({"text": ..., "attachments": [{"path": ..., "mimeType": ...}]}, the type left out when none
// was given), replacing nothing, and logged.
class LocalShareSheet final : public ShareSheet {
 public:
  static constexpr std::string_view kOutboxFolder = "share-outbox";

  LocalShareSheet(std::filesystem::path outbox, std::filesystem::path pictureFolder);

  void share(const ShareRequest& request) override;
  const std::filesystem::path& pictureFolder() const override { return pictureFolder_; }
  const std::filesystem::path& outbox() const { return outbox_; }

 private:
  std::filesystem::path outbox_;
  std::filesystem::path pictureFolder_;
  int nextNumber_ = 1;
};

// Keeps every share in memory, for tests.
class RecordingShareSheet final : public ShareSheet {
 public:
  explicit RecordingShareSheet(std::filesystem::path pictureFolder)
      : pictureFolder_(std::move(pictureFolder)) {}

  void share(const ShareRequest& request) override { shares_.push_back(request); }
  const std::filesystem::path& pictureFolder() const override { return pictureFolder_; }
  const std::vector<ShareRequest>& shares() const { return shares_; }

 private:
  std::filesystem::path pictureFolder_;
  std::vector<ShareRequest> shares_;
};

}  // namespace engine
