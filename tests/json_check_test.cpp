// The fuzzer's JSON check accepts JSON and nothing else.
#include "testing/json_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A document need not be an object or array: a bare number, string or literal counts too. The
// samples also cover blanks around a value, empty containers, escapes inside a string and a
// newline after the end.
TEST(JsonCheck, AcceptsJson) {
  for (const std::string text :
       {"{}", "[]", " 0 ", "-12", "1.5e+3", "\"a\\\"b\\u00e9\"", "null", "true",
        "{\"a\": [1, 2, {\"b\": null}], \"c\": \"d\"}\n", "[[], [[]], {}]"}) {
    EXPECT_TRUE(isJsonDocument(text)) << text;
  }
}

TEST(JsonCheck, RefusesWhatIsNotJson) {
  // The tab near the end is a raw byte between quotes, where JSON wants an escape. The last text
  // is well formed but nests 100 arrays, so refusing it pins a limit on depth; the accepted
  // samples go three deep.
  const std::vector<std::string> texts = {"",
                                          "{",
                                          "[1,]",
                                          "{\"a\" 1}",
                                          "{\"a\": 1,}",
                                          "01",
                                          "1.",
                                          "-",
                                          "\"a",
                                          "\"\\x\"",
                                          "[1] 2",
                                          "{a: 1}",
                                          "nul",
                                          "[1 2]",
                                          "\"\t\"",
                                          std::string(100, '[') + std::string(100, ']')};
  for (const std::string& text : texts) {
    EXPECT_FALSE(isJsonDocument(text)) << text;
  }
}

}  // namespace
