/*
 * Collects a text and attachments in a ShareRequest and passes the finished request to the sheet
 * that created it. The request holds a plain pointer to that sheet, so the sheet must outlive it.
 * Attachments that cannot be used are skipped, and the chain of calls goes on. LocalShareSheet
 * then turns the request into JSON and writes it to a numbered file in its outbox.
 */
#include "platform/kits/share_sheet.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Accepts "cat.png" but not "pics/cat.png", "..", an empty name or one with an embedded null
// character.
bool plainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

ShareRequest& ShareRequest::setText(std::string text) {
  text_ = std::move(text);
  return *this;
}

ShareRequest& ShareRequest::addFile(std::filesystem::path path, std::string mimeType) {
  std::error_code error;
  // The error_code overload reports failure by returning false instead of throwing, so a missing
  // path, a folder and an unreadable location all end in the same warning.
  if (!fs::is_regular_file(path, error)) {
    Log::warning("Share: " + path.string() + " is not a file; not attached");
    return *this;
  }
  attachments_.push_back(ShareAttachment{std::move(path), std::move(mimeType)});
  return *this;
}

ShareRequest& ShareRequest::addImage(const RgbaImage& image, std::string_view fileName) {
  if (!plainFileName(fileName)) {
    Log::warning("Share: \"" + std::string(fileName) +
                 "\" is not a plain file name; picture not attached");
    return *this;
  }
  const fs::path& folder = sheet_->pictureFolder();
  std::error_code error;
  // The error is not looked at here: if the folder could not be made, writePng fails and the
  // picture is left out.
  fs::create_directories(folder, error);
  fs::path file = folder / std::string(fileName);
  if (!writePng(file, image)) {
    return *this;
  }
  attachments_.push_back(ShareAttachment{std::move(file), "image/png"});
  return *this;
}

void ShareRequest::share() {
  sheet_->share(*this);
}

LocalShareSheet::LocalShareSheet(std::filesystem::path outbox, std::filesystem::path pictureFolder)
    : outbox_(std::move(outbox)), pictureFolder_(std::move(pictureFolder)) {}

void LocalShareSheet::share(const ShareRequest& request) {
  nlohmann::json attachments = nlohmann::json::array();
  for (const ShareAttachment& attachment : request.attachments()) {
    nlohmann::json entry{{"path", attachment.path.string()}};
    if (!attachment.mimeType.empty()) {
      entry["mimeType"] = attachment.mimeType;
    }
    attachments.push_back(std::move(entry));
  }
  const nlohmann::json share{{"text", request.text()}, {"attachments", std::move(attachments)}};

  std::error_code error;
  fs::create_directories(outbox_, error);
  if (error) {
    Log::error("Share: cannot create the outbox " + outbox_.string() + ": " + error.message());
    return;
  }
  // The first free number from the last one used, so shares of earlier runs stay.
  fs::path file;
  // The counter moves on with every try. If share-000001.json and share-000002.json exist, a fresh
  // sheet writes share-000003.json and its next share starts at 4.
  do {
    char name[32];
    std::snprintf(name, sizeof name, "share-%06d.json", nextNumber_++);
    file = outbox_ / name;
  } while (fs::exists(file, error));
  // The replace handler swaps invalid UTF-8 for the replacement character, where the default one
  // would throw. The file is indented by two spaces; the log gets the same JSON on one line.
  if (!writeFileAtomically(
          file, share.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) {
    return;
  }
  Log::info("Share: " + file.string() + ": " +
            share.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace engine
