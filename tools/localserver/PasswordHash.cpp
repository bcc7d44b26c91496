#include "PasswordHash.h"

#include <argon2.h>
#include <sodium.h>

#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "HashPool.h"

namespace localserver {

namespace {

void ensureSodium() {
    static const int ready = sodium_init();
    if (ready < 0) throw std::runtime_error("libsodium does not start");
}

std::atomic<PasswordHash::Cost> cost{PasswordHash::Cost::Interactive};

// A new hash's salt and hash lengths, as crypto_pwhash_str makes them.
constexpr size_t kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr size_t kHashBytes = 32;
// The most memory a hash may take from its worker's kept memory: that of an interactive hash. A text
// asking for more (none of this server's) gets memory of its own for that one hash.
constexpr size_t kKeptBytes = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// The parts of a hash text "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>", salt and
// hash in base64 without padding ("$argon2i$" texts alike).
struct HashText {
    argon2_type type = Argon2_id;
    uint32_t memoryKiB = 0;
    uint32_t passes = 0;
    uint32_t lanes = 1;
    std::vector<uint8_t> salt;
    std::vector<uint8_t> hash;
};

// Reads "<name><decimal><end>" off the front of `s`.
bool readField(std::string_view& s, std::string_view name, char end, uint32_t& value) {
    if (!s.starts_with(name)) return false;
    s.remove_prefix(name.size());
    const char* last = s.data() + s.size();
    const auto [stop, error] = std::from_chars(s.data(), last, value);
    if (error != std::errc() || stop == s.data() || stop == last || *stop != end) return false;
    s.remove_prefix(static_cast<size_t>(stop - s.data()) + 1);
    return true;
}

bool readBase64(std::string_view text, std::vector<uint8_t>& out) {
    out.resize(text.size());
    size_t length = 0;
    const char* stop = nullptr;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &stop,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING) != 0 ||
        stop != text.data() + text.size())
        return false;
    out.resize(length);
    return true;
}

std::optional<HashText> parse(std::string_view s) {
    HashText t;
    if (s.starts_with("$argon2id$")) {
        t.type = Argon2_id;
        s.remove_prefix(10);
    } else if (s.starts_with("$argon2i$")) {
        t.type = Argon2_i;
        s.remove_prefix(9);
    } else {
        return std::nullopt;
    }
    uint32_t version = 0;
    if (!readField(s, "v=", '$', version) || version != ARGON2_VERSION_13 ||
        !readField(s, "m=", ',', t.memoryKiB) || !readField(s, "t=", ',', t.passes) ||
        !readField(s, "p=", '$', t.lanes))
        return std::nullopt;
    const size_t split = s.find('$');
    if (split == std::string_view::npos || !readBase64(s.substr(0, split), t.salt) ||
        !readBase64(s.substr(split + 1), t.hash))
        return std::nullopt;
    return t;
}

std::string base64(const std::vector<uint8_t>& bytes) {
    constexpr int variant = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), variant);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

std::string format(const HashText& t) {
    return std::string(t.type == Argon2_id ? "$argon2id" : "$argon2i") +
           "$v=19$m=" + std::to_string(t.memoryKiB) + ",t=" + std::to_string(t.passes) +
           ",p=" + std::to_string(t.lanes) + "$" + base64(t.salt) + "$" + base64(t.hash);
}

// Argon2's memory: the pool worker's kept memory when the hash fits in it, else memory of its own.
int takeMemory(uint8_t** memory, size_t bytes) {
    *memory = bytes <= kKeptBytes ? HashPool::workerMemory(bytes)
                                  : static_cast<uint8_t*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64));
    return *memory ? 0 : -1;
}

void giveMemory(uint8_t* memory, size_t bytes) {
    // Argon2 has wiped it already; the kept memory stays with its worker.
    if (bytes > kKeptBytes) std::free(memory);
}

// Argon2 of `password` with the text's type, limits and salt into `out` (as long as the hash
// wanted). False when the limits are refused or the memory cannot be had.
bool compute(const HashText& t, std::string_view password, std::vector<uint8_t>& out) {
    if (password.size() > std::numeric_limits<uint32_t>::max() ||
        out.size() > std::numeric_limits<uint32_t>::max())
        return false;
    argon2_context c{};
    c.out = out.data();
    c.outlen = static_cast<uint32_t>(out.size());
    // Only read: the flags below do not ask Argon2 to clear the password.
    c.pwd = reinterpret_cast<uint8_t*>(const_cast<char*>(password.data()));
    c.pwdlen = static_cast<uint32_t>(password.size());
    c.salt = const_cast<uint8_t*>(t.salt.data());
    c.saltlen = static_cast<uint32_t>(t.salt.size());
    c.t_cost = t.passes;
    c.m_cost = t.memoryKiB;
    c.lanes = t.lanes;
    c.threads = 1;
    c.version = ARGON2_VERSION_13;
    c.allocate_cbk = takeMemory;
    c.free_cbk = giveMemory;
    c.flags = ARGON2_DEFAULT_FLAGS;
    return argon2_ctx(&c, t.type) == ARGON2_OK;
}

}  // namespace

HashPool& PasswordHash::pool() {
    // Each hash holds up to 64 MiB while it runs: at most one per core at once, whatever the crowd.
    static HashPool workers;
    return workers;
}

void PasswordHash::setCost(Cost c) {
    cost = c;
}

std::string PasswordHash::make(std::string_view password) {
    ensureSodium();
    const bool least = cost == Cost::Minimum;
    HashText t;
    t.passes = static_cast<uint32_t>(least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE);
    t.memoryKiB = static_cast<uint32_t>(
        (least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) / 1024);
    t.salt.resize(kSaltBytes);
    randombytes_buf(t.salt.data(), t.salt.size());
    return pool().run([password, t]() mutable {
        std::vector<uint8_t> hash(kHashBytes);
        if (!compute(t, password, hash)) throw std::runtime_error("password hashing ran out of memory");
        t.hash = std::move(hash);
        return format(t);
    });
}

bool PasswordHash::verify(const std::string& hash, std::string_view password) {
    ensureSodium();
    const std::optional<HashText> text = parse(hash);
    if (!text) return false;
    return pool().run([&text, password] {
        std::vector<uint8_t> computed(text->hash.size());
        return compute(*text, password, computed) &&
               sodium_memcmp(computed.data(), text->hash.data(), computed.size()) == 0;
    });
}

}  // namespace localserver
