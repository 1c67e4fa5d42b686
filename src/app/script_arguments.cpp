/*
 * Reads script words as typed values. Each numeric reader parses the whole word, checks its range,
 * and on a mismatch calls fail and returns 0. No reader checks its index, so a command must test
 * size() or has() first. The words are only viewed through a span and must outlive the Arguments
 * object.
 */
#include "app/script_arguments.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "app/script.h"

namespace app {

// Comparing ptr with end refuses trailing text such as 12x. from_chars also takes no leading blank
// or plus sign, and empty text fails. `out` may have changed even when the result is false: 12x
// leaves 12 in it.
bool parseInteger(std::string_view text, std::int64_t& out) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc{} && result.ptr == end;
}

bool parseFinite(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, out);
  // from_chars accepts inf and nan as numbers, so they are refused here.
  return result.ec == std::errc{} && result.ptr == end && std::isfinite(out);
}

// Reads straight into a float, so a value such as 1e39, which a double could hold, fails as out of
// range.
bool parseFloat(std::string_view text, float& out) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, out);
  return result.ec == std::errc{} && result.ptr == end && std::isfinite(out);
}

// Messages count arguments from 1. The word is quoted so that an empty one or one with blanks
// stays visible, as in: argument 2: expected a number, found "x".
void Arguments::fail(std::size_t index, std::string_view expected) {
  if (error_.empty()) {
    error_ = "argument " + std::to_string(index + 1) + ": expected " + std::string(expected) +
             ", found " + quoteArgument(words_[index]);
  }
}

const std::string& Arguments::path(std::size_t index) {
  const std::string& word = words_[index];
  // A lone / is too short to name an object. The word is returned even when it is wrong, so ok()
  // has to be checked before it is used.
  if (word.size() < 2 || word.front() != '/') {
    fail(index, "an object path like /Root/Child");
  }
  return word;
}

const std::string& Arguments::member(std::size_t index) {
  const std::string& word = words_[index];
  const std::size_t dot = word.find('.');
  // Needs exactly one dot with text on both sides: Class.name passes, while .name, Class. and
  // A.b.c fail.
  if (dot == std::string::npos || dot == 0 || dot + 1 == word.size() ||
      word.find('.', dot + 1) != std::string::npos) {
    fail(index, "a component's member like Class.name");
  }
  return word;
}

std::int32_t Arguments::integer(std::size_t index) {
  std::int64_t value = 0;
  // Parsing into 64 bits first lets 2147483648 be refused by the range test instead of being
  // changed by the cast.
  if (!parseInteger(words_[index], value) || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    fail(index, "a 32-bit integer");
    return 0;
  }
  return static_cast<std::int32_t>(value);
}

std::int64_t Arguments::count(std::size_t index) {
  std::int64_t value = 0;
  if (!parseInteger(words_[index], value) || value < 0) {
    fail(index, "a whole number from 0 up");
    return 0;
  }
  return value;
}

std::int32_t Arguments::buildIndex(std::size_t index) {
  std::int64_t value = 0;
  // The upper limit keeps the cast below from changing the value.
  if (!parseInteger(words_[index], value) || value < 0 ||
      value > std::numeric_limits<std::int32_t>::max()) {
    fail(index, "a build index from 0 up");
    return 0;
  }
  return static_cast<std::int32_t>(value);
}

double Arguments::number(std::size_t index) {
  double value = 0;
  if (!parseFinite(words_[index], value)) {
    fail(index, "a number");
    return 0;
  }
  return value;
}

float Arguments::floatNumber(std::size_t index) {
  float value = 0;
  if (!parseFloat(words_[index], value)) {
    fail(index, "a number within the range of a float");
    return 0;
  }
  return value;
}

double Arguments::duration(std::size_t index) {
  double value = 0;
  if (!parseFinite(words_[index], value) || value < 0) {
    fail(index, "a number of seconds from 0 up");
    return 0;
  }
  return value;
}

bool Arguments::choice(std::size_t index, std::string_view yes, std::string_view no) {
  const std::string& word = words_[index];
  if (word == yes) {
    return true;
  }
  // A wrong word returns false just as `no` does; only ok() tells them apart.
  if (word != no) {
    fail(index, std::string(yes) + " or " + std::string(no));
  }
  return false;
}

}  // namespace app
