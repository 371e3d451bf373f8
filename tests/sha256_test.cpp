// The page's policy hashes: SHA-256 against the test vectors of FIPS 180-2
// (the digests there in hexadecimal, here in the base64 the policy takes),
// where no browser runs to refuse a page whose hashes are wrong.
#include "steps/sha256.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Sha256, KnownAnswers) {
  // e3b0c442...b855
  EXPECT_EQ(sha256Base64(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
  // ba7816bf...15ad
  EXPECT_EQ(sha256Base64("abc"), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  // 248d6a61...06c1, 448 bits: the padding takes a block of its own
  EXPECT_EQ(sha256Base64("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE=");
  // cf5b16a7...e6d1, 896 bits
  EXPECT_EQ(sha256Base64("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmn"
                         "opjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu"),
            "z1sWp3ivg4ADbOWeewSSNwskmxHo8HpRr6xFA3r+6dE=");
  // cdc76e5c...c7d0, a million a's
  EXPECT_EQ(sha256Base64(std::string(1000000, 'a')),
            "zcduXJkU+5KBocfihNc+Z/GAmkiklyAOBG05zMcRLNA=");
}

}  // namespace
