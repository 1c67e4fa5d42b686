#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Texts are stored as UTF-8, but their length and positions are counted in UTF-16 code units,
// as players' tools and the dialogue data count them: a letter outside the basic plane is two.

// The number of UTF-16 code units of a UTF-8 text; a broken byte counts as one unit.
std::size_t utf16Length(std::string_view utf8);

// The byte length of the longest prefix of `utf8` that holds at most `units` UTF-16 code units
// and never splits a letter (half of a two-unit letter is left out).
std::size_t utf8PrefixBytes(std::string_view utf8, std::size_t units);

}  // namespace engine
