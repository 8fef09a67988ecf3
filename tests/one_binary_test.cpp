// Every library of the three programs linked whole into this one test binary: a name defined
// twice anywhere (two modules' tokenizers, say) fails the link, long before a program that needs
// two of the libraries together is written.
#include "config/config.h"
#include "pixbake/tiles.h"
#include "qorjp/processor.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

struct Tokens {
  std::string_view text;
  std::string configToken;  // a KVMakefile entry name
  std::string_view qorjpToken;
  std::string_view tileToken;
};

TEST(OneBinaryTest, EachTokenizerKeepsItsOwnRules) {
  const Tokens cases[] = {
      {"name=value", "name", "name=value", "name=value"},
      {"  'quoted \\n' rest", "quoted \n", "'quoted", "'quoted"},
      {"# comment\nword", "word", "#", "#"},
      {"\x01x y", "\x01x", "\x01x", "\x01x"},
  };
  for (const Tokens& c : cases) {
    std::size_t at = 0;
    EXPECT_EQ(c.configToken, config::getToken(c.text, at, "={}")) << c.text;
    at = 0;
    EXPECT_EQ(c.qorjpToken, qorjp::getToken(c.text, at)) << c.text;
    at = 0;
    EXPECT_EQ(c.tileToken, pixbake::getToken(c.text, at)) << c.text;
  }
}

}  // namespace
