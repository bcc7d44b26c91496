#pragma once
// Password hashing for the local server's accounts: Argon2id with a random salt, kept as the standard
// hash text "$argon2id$v=19$m=65536,t=2,p=1$<salt>$<hash>" (the form libsodium's crypto_pwhash_str
// writes and reads, so the texts of either verify with the other), at the interactive limits, so a
// login costs a fraction of a second. Only the hash text is ever stored; the password itself lives
// only as long as the request that carried it.
//
// Hashes run on a pool of one worker per core (HashPool): a caller waits for its turn, so the memory
// the hashes hold stays bounded however many clients log in at once. Each worker keeps the memory of
// an interactive hash (64 MiB) from its first hash on and reuses it, wiped after every hash, instead
// of mapping and unmapping it each time: mapping 64 MiB and faulting it in, then unmapping it, holds
// the process's memory-map lock for tens to hundreds of milliseconds, and every other thread that maps
// memory (a new connection's thread stack, a heap growing by a page) waited behind it, the key
// answers of a crowd among them. Thread-safe.

#include <string>
#include <string_view>

namespace localserver {

class HashPool;

class PasswordHash {
public:
    // The work a new hash costs. Interactive (the default) is what a served account needs; Minimum
    // is the library's least, for test servers that register and log in many accounts at once on a
    // loaded machine. Hashes of either cost verify alike: the text carries its own limits.
    enum class Cost { Interactive, Minimum };
    static void setCost(Cost cost);

    // A new salted hash of `password`. Throws std::runtime_error when hashing cannot work (no
    // memory for the hash, or the library does not start).
    static std::string make(std::string_view password);
    // True when `password` matches `hash`; false for a wrong password or a malformed hash.
    static bool verify(const std::string& hash, std::string_view password);

    // The workers the hashes run on.
    static HashPool& pool();
};

}  // namespace localserver
