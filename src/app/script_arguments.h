#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace app {

// The arguments of one script command, read by type. A wrong argument gives a neutral value and
// is remembered (the first one only), so that a command reads all its arguments and then checks
// ok() once.
class Arguments {
 public:
  explicit Arguments(std::span<const std::string> words) : words_(words) {}

  std::size_t size() const { return words_.size(); }
  bool has(std::size_t index) const { return index < words_.size(); }

  const std::string& text(std::size_t index) const { return words_[index]; }
  // An object path: "/Root/Child".
  const std::string& path(std::size_t index);
  // A component's member: "Class.name".
  const std::string& member(std::size_t index);
  std::int32_t integer(std::size_t index);
  // A whole number from 0 up.
  std::int64_t count(std::size_t index);
  // A scene's build index: a 32-bit integer from 0 up.
  std::int32_t buildIndex(std::size_t index);
  // Any finite number.
  double number(std::size_t index);
  // A finite number within the range of a float.
  float floatNumber(std::size_t index);
  // A finite number from 0 up.
  double duration(std::size_t index);
  // True for `yes`, false for `no`; anything else is wrong.
  bool choice(std::size_t index, std::string_view yes, std::string_view no);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  void fail(std::size_t index, std::string_view expected);

 private:
  std::span<const std::string> words_;
  std::string error_;
};

// Strict number parsing for script words and stored values: the whole text must be the number.
bool parseInteger(std::string_view text, std::int64_t& out);
bool parseFinite(std::string_view text, double& out);
bool parseFloat(std::string_view text, float& out);

}  // namespace app
