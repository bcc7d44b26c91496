#pragma once
// Password hashing for the local server's accounts: libsodium's crypto_pwhash in its string form
// (Argon2id with a random salt; algorithm, limits and salt are kept inside the text it makes),
// at the interactive limits, so a login costs a fraction of a second. Only the hash text is ever
// stored; the password itself lives only as long as the request that carried it. Hashes run on a
// pool of one worker per core (HashPool): a caller waits for its turn, so the memory the hashes
// hold stays bounded however many clients log in at once. Thread-safe.

#include <string>
#include <string_view>

namespace localserver {

class PasswordHash {
public:
    // The work a new hash costs. Interactive (the default) is what a served account needs; Minimum
    // is the library's least, for test servers that register and log in many accounts at once on a
    // loaded machine. Hashes of either cost verify alike: the text carries its own limits.
    enum class Cost { Interactive, Minimum };
    static void setCost(Cost cost);

    // A new salted hash of `password`. Throws std::runtime_error when libsodium cannot work (no
    // memory for the hash, or the library does not start).
    static std::string make(std::string_view password);
    // True when `password` matches `hash`; false for a wrong password or a malformed hash.
    static bool verify(const std::string& hash, std::string_view password);
};

}  // namespace localserver
