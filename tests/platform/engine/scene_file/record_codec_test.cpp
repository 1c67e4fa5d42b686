/*
 * Checks that plain structs are read from and written to JSON objects through RecordCodec. Row and
 * Table each name their members once in a tuple, and reading, writing and key checks follow from
 * that list; a Table holds Rows, so nested records are covered too. readError does one read and
 * hands back its message for the tests to compare.
 */
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/scene_file/field_codec.h"
#include "platform/engine/scene_file/field_read_context.h"

namespace engine {
namespace {

struct Row {
  std::array<float, 2> values{};
  std::string label;
};

struct Table {
  std::vector<Row> rows;
  bool locked = false;
};

}  // namespace

// Stands outside the unnamed namespace because a template can be specialized only in a namespace
// that encloses it.
template <>
struct FieldCodec<Row> : RecordCodec<Row> {
  static constexpr auto members =
      std::make_tuple(ENGINE_RECORD_MEMBER(Row, values), ENGINE_RECORD_MEMBER(Row, label));
};

template <>
struct FieldCodec<Table> : RecordCodec<Table> {
  static constexpr auto members =
      std::make_tuple(ENGINE_RECORD_MEMBER(Table, rows), ENGINE_RECORD_MEMBER(Table, locked));
};

namespace {

// The error of reading `text` as a Table, empty when it reads.
std::string readError(const std::string& text, Table& out) {
  FieldReadContext context("", [](std::string_view) { return nullptr; });
  context.setField("Shop.table");
  if (FieldCodec<Table>::read(out, nlohmann::json::parse(text), context)) {
    return "";
  }
  return context.error();
}

TEST(RecordCodecTest, ARecordReadsEveryMemberAndWritesThemBack) {
  Table table;
  const std::string text =
      R"({"rows": [{"values": [1, 2.5], "label": "a"}, {"label": "b", "values": [0, -1]}],)"
      R"( "locked": true})";
  ASSERT_EQ(readError(text, table), "");
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[0].values[1], 2.5f);
  EXPECT_EQ(table.rows[1].label, "b");
  EXPECT_TRUE(table.locked);

  nlohmann::json written;
  FieldCodec<Table>::write(table, written);
  // Object keys compare without regard to order, so the second row's label-first spelling does not
  // matter, and a float 1 equals the parsed integer 1.
  EXPECT_EQ(written, nlohmann::json::parse(text));
}

TEST(RecordCodecTest, AWrongRecordNamesTheMemberAndWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  const std::vector<Case> cases{
      {R"([1, 2])", R"(expected an object with "rows" and "locked", found an array of 2 elements)"},
      {R"({"rows": [], "locked": true, "colour": 1})", R"(unknown key "colour")"},
      {R"({"rows": []})", R"(missing "locked")"},
      {R"({"rows": [{"values": [1, 2]}], "locked": false})", R"(missing "label")"},
      {R"({"rows": [{"values": [1, "x"], "label": ""}], "locked": false})",
       R"(rows[0].values[1]: expected a number, found the string "x")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Table table;
    const std::string error = readError(c.text, table);
    // Looks for a part of the message, so whatever the context puts in front of it is not pinned.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
