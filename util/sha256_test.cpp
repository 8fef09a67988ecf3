#include "util/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
  std::string message;
  std::string digest;
};

// The published test vectors, and messages whose padding falls on either side of a block end.
const Vector VECTORS[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnop"
     "q"
     "rsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, DigestsOfKnownMessages) {
  for (const Vector& v : VECTORS) {
    EXPECT_EQ(v.digest, util::sha256Hex(v.message)) << v.message.size() << " bytes";
  }
}

// Pieces of every size up to a block and more, so that every way a piece can meet the buffered
// bytes is taken: the digest is that of the whole message.
TEST(Sha256, DigestDoesNotDependOnHowTheMessageIsCut) {
  std::string message;
  for (int i = 0; i < 1000; ++i) message += static_cast<char>(i * 7 + 3);
  const std::string whole = util::sha256Hex(message);
  for (std::size_t piece = 1; piece <= 130; ++piece) {
    util::Sha256 sha;
    for (std::size_t at = 0; at < message.size(); at += piece) {
      sha.update(std::string_view(message).substr(at, piece));
    }
    EXPECT_EQ(whole, util::toHex(sha.finish())) << "pieces of " << piece;
  }
}

}  // namespace
