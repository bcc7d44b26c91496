#include "PasswordHash.h"

#include <sodium.h>

#include <atomic>
#include <stdexcept>

#include "HashPool.h"

namespace localserver {

namespace {

void ensureSodium() {
    static const int ready = sodium_init();
    if (ready < 0) throw std::runtime_error("libsodium does not start");
}

std::atomic<PasswordHash::Cost> cost{PasswordHash::Cost::Interactive};

// Each hash holds 64 MiB while it runs: at most one per core at once, whatever the crowd.
HashPool& pool() {
    static HashPool workers;
    return workers;
}

}  // namespace

void PasswordHash::setCost(Cost c) {
    cost = c;
}

std::string PasswordHash::make(std::string_view password) {
    ensureSodium();
    const bool least = cost == Cost::Minimum;
    const unsigned long long ops = least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    return pool().run([password, ops, mem] {
        char out[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0)
            throw std::runtime_error("password hashing ran out of memory");
        return std::string(out);
    });
}

bool PasswordHash::verify(const std::string& hash, std::string_view password) {
    ensureSodium();
    return pool().run([&hash, password] {
        return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    });
}

}  // namespace localserver
