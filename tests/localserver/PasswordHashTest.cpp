// Password hashes: salted, verified, and readable both ways with libsodium's own hash texts (the
// account files written before keep working), with the hashing workers' memory reused between hashes.

#include <gtest/gtest.h>
#include <sodium.h>

#include <string>
#include <vector>

#include "HashPool.h"
#include "PasswordHash.h"

namespace {

using localserver::PasswordHash;

// Costs are set per test; every other test of this program hashes at the least cost.
class PasswordHashTest : public ::testing::Test {
protected:
    void TearDown() override { PasswordHash::setCost(PasswordHash::Cost::Minimum); }
};

TEST_F(PasswordHashTest, SaltedAndVerified) {
    const std::string a = PasswordHash::make("mật khẩu");
    const std::string b = PasswordHash::make("mật khẩu");
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_EQ(a.find("mật khẩu"), std::string::npos);
    EXPECT_TRUE(PasswordHash::verify(a, "mật khẩu"));
    EXPECT_FALSE(PasswordHash::verify(a, "mật khẩU"));
    EXPECT_FALSE(PasswordHash::verify(a, ""));
}

// Texts made by libsodium's crypto_pwhash_str (at its least cost, at the interactive cost a served
// account has, and in the older Argon2i form), each of the password "mật khẩu". Verified more times
// than there are workers, so workers hash in memory an earlier hash has used, and the answers stay
// those of a hash in fresh memory.
TEST_F(PasswordHashTest, TheLibrarysTextsVerifyAgainAndAgainInKeptMemory) {
    const std::vector<std::string> texts = {
        "$argon2id$v=19$m=8,t=1,p=1$mGVpaNeFtdSYZuW0uU9jBA$YpYbsvoul+xXmu/QlU5lN8/aWI/l6JtMhdzLCFNgd+8",
        "$argon2id$v=19$m=65536,t=2,p=1$8K2TuhzPuQcTmHUx+ijedQ$gaxqHQ9vtPPNPdICTMWbfrwo06wMNe8WoeS93U7mwy8",
        "$argon2i$v=19$m=8,t=3,p=1$rEf3HyiTPjGe3jdYZHdGzg$XIe+8HUCEZoPTqMxHYTGBOnuXD6IflokifIfeExjg0A",
    };
    const size_t rounds = PasswordHash::pool().size() + 1;
    for (size_t round = 0; round < rounds; ++round) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            EXPECT_TRUE(PasswordHash::verify(text, "mật khẩu"));
            if (round == 0) {
                EXPECT_FALSE(PasswordHash::verify(text, "mật khẩ"));
            }
        }
    }
    // The interactive hash's memory stays with the worker that ran it.
    EXPECT_GE(PasswordHash::pool().keptBytes(), size_t(crypto_pwhash_MEMLIMIT_INTERACTIVE));
}

TEST_F(PasswordHashTest, NewTextsAreTheLibrarysAtEitherCost) {
    struct Case {
        PasswordHash::Cost cost;
        unsigned long long ops;
        size_t mem;
    };
    for (const Case& c :
         {Case{PasswordHash::Cost::Minimum, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN},
          Case{PasswordHash::Cost::Interactive, crypto_pwhash_OPSLIMIT_INTERACTIVE,
               crypto_pwhash_MEMLIMIT_INTERACTIVE}}) {
        SCOPED_TRACE(c.mem);
        PasswordHash::setCost(c.cost);
        const std::string text = PasswordHash::make("mật khẩu");
        ASSERT_EQ(text.rfind("$argon2id$v=19$", 0), 0u) << text;
        const std::string password = "mật khẩu";
        EXPECT_EQ(crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()), 0);
        EXPECT_NE(crypto_pwhash_str_verify(text.c_str(), "mật", 4), 0);
        // The limits the library itself would write for that cost.
        EXPECT_EQ(crypto_pwhash_str_needs_rehash(text.c_str(), c.ops, c.mem), 0);
    }
}

TEST_F(PasswordHashTest, MalformedTextsAreRefused) {
    const std::string good =
        "$argon2id$v=19$m=8,t=1,p=1$mGVpaNeFtdSYZuW0uU9jBA$YpYbsvoul+xXmu/QlU5lN8/aWI/l6JtMhdzLCFNgd+8";
    ASSERT_TRUE(PasswordHash::verify(good, "mật khẩu"));
    for (const std::string& text : {
             std::string(""),
             std::string("not a hash"),
             good.substr(0, good.size() - 1),                                          // a hash byte short
             good.substr(0, good.rfind('$')),                                          // no hash
             std::string("$argon2d") + good.substr(9),                                 // another type
             "$argon2id$v=16" + good.substr(14),                                       // another version
             "$argon2id$v=19$m=99999999999,t=1,p=1" + good.substr(good.find("$mGV")),  // m past 32 bits
             "$argon2id$v=19$m=8,t=0,p=1" + good.substr(good.find("$mGV")),            // no passes
             "$argon2id$v=19$m=8,t=1,p=1$mGVpaNeFtdSYZuW0uU9jBA=$" +
                 good.substr(good.rfind('$') + 1),  // padding
             good + "$",
         }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(PasswordHash::verify(text, "mật khẩu"));
    }
}

}  // namespace
