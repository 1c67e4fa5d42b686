/*
 * Builds the ordered list of scenes from the file names in the data folder's "scenes" directory.
 * The scan parses each name into a candidate, sorts the candidates by index and copies entries for
 * as long as the indexes count up from 0. An entry's position in the list is therefore its build
 * index, which is what lets find be a plain bounds check and array access. Problems are logged
 * rather than thrown by the scan's own checks, and the entries gathered so far are still returned.
 */
#include "platform/engine/scene_file/build_list.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/engine/log.h"
#include "platform/engine/scene_file/file_label.h"

namespace engine {
namespace {

struct Candidate {
  int index;
  BuildList::Entry entry;
};

// "12_Level.json" gives 12 and "Level"; other names give nothing.
std::optional<Candidate> parseFileName(const std::string& fileName) {
  constexpr std::string_view kExtension = ".json";
  // The first underscore splits the name, so "3_Boss_Room.json" gives 3 and "Boss_Room". The
  // leading digit is tested because from_chars would also accept a minus sign.
  const std::size_t underscore = fileName.find('_');
  if (underscore == std::string::npos || !fileName.ends_with(kExtension) || fileName[0] < '0' ||
      fileName[0] > '9') {
    return std::nullopt;
  }
  const std::size_t nameEnd = fileName.size() - kExtension.size();
  // Refuses an empty scene name: in "12_.json" the underscore is at 2 and the extension starts at
  // 3.
  if (nameEnd <= underscore + 1) {
    return std::nullopt;
  }
  int index = 0;
  const char* begin = fileName.data();
  const auto [end, error] = std::from_chars(begin, begin + underscore, index);
  // The number must fill everything before the underscore: "1a_Level.json" stops at the "a", and
  // an index too big for an int sets the error.
  if (error != std::errc() || end != begin + underscore) {
    return std::nullopt;
  }
  return Candidate{index, {fileName.substr(underscore + 1, nameEnd - underscore - 1), fileName}};
}

// How far the list got, for the line that says why it stops.
std::string listEnd(int count) {
  // The count is one past the last index, so 3 entries end at scene 2.
  return count == 0 ? "the list is empty" : "the list ends at scene " + std::to_string(count - 1);
}

}  // namespace

BuildList BuildList::scan(const std::filesystem::path& dataDir) {
  BuildList list;
  const std::filesystem::path folder = dataDir / "scenes";
  std::error_code error;
  std::filesystem::directory_iterator files(folder, error);
  if (error) {
    Log::error("Build list: cannot read the folder " + dataFileLabel(dataDir, "scenes") + ": " +
               error.message());
    return list;
  }
  std::vector<Candidate> candidates;
  for (const auto& file : files) {
    const std::string fileName = file.path().filename().string();
    // Hidden files, folders and files whose type cannot be read are passed over without a message.
    if (fileName.starts_with('.') || !file.is_regular_file(error)) {
      continue;
    }
    if (auto candidate = parseFileName(fileName)) {
      candidates.push_back(std::move(*candidate));
    } else if (fileName.ends_with(".json")) {
      Log::warning("Build list: " + dataFileLabel(dataDir, "scenes/" + fileName) +
                   " is left out: its name is not <build index>_<name>.json");
    }
  }
  // Directory order is unspecified, so equal indexes are ordered by file name to keep the messages
  // the same on each run.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.index != b.index ? a.index < b.index : a.entry.fileName < b.entry.fileName;
  });
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& candidate = candidates[i];
    // The next free position is the only index accepted. With files 0, 1 and 3, the third
    // candidate meets an expected 2, and the list ends at scene 1.
    const int expected = static_cast<int>(list.entries_.size());
    if (candidate.index != expected) {
      Log::error("Build list: no scene with build index " + std::to_string(expected) + "; " +
                 listEnd(expected));
      break;
    }
    // Sorting put equal indexes side by side, so looking one ahead is enough. The check comes
    // before the push, so neither file is taken: 0, 1, 1, 2 leaves only scene 0.
    if (i + 1 < candidates.size() && candidates[i + 1].index == candidate.index) {
      Log::error("Build list: " + dataFileLabel(dataDir, "scenes/" + candidate.entry.fileName) +
                 " and " + dataFileLabel(dataDir, "scenes/" + candidates[i + 1].entry.fileName) +
                 " share build index " + std::to_string(candidate.index) + "; " +
                 listEnd(expected));
      break;
    }
    list.entries_.push_back(candidate.entry);
  }
  return list;
}

const BuildList::Entry* BuildList::find(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= count()) {
    return nullptr;
  }
  // Points into the list's own storage, so it is valid only while the list is alive and unchanged.
  return &entries_[static_cast<std::size_t>(buildIndex)];
}

}  // namespace engine
