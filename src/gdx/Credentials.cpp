/*
 * Keeps secrets by key behind one store interface, implemented by a map in memory and, when built
 * with libsecret, by the desktop keyring. Opening pings the keyring service once and picks the
 * store from the answer; the public calls then forward to it. The shared instance is opened on
 * first use under a mutex and lives until it is reset.
 */
#include "gdx/Credentials.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#ifdef VK2_HAVE_LIBSECRET
#include <gio/gio.h>
#include <libsecret/secret.h>
#endif

namespace gdx {

class Credentials::Store {
public:
    virtual ~Store() = default;
    virtual Backend backend() const = 0;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    virtual bool set(const std::string& key, const std::string& secret) = 0;
    virtual bool remove(const std::string& key) = 0;
};

namespace {

// Overwrites a secret before its memory is released.
void wipe(std::string& s) {
    if (!s.empty()) {
        // A plain memset on memory about to be released may be optimised away; explicit_bzero may
        // not. It must run before clear(), which sets the size to 0.
        explicit_bzero(s.data(), s.size());
    }
    s.clear();
}

class MemoryStore final : public Credentials::Store {
public:
    ~MemoryStore() override {
        for (auto& [key, secret] : secrets_) {
            wipe(secret);
        }
    }
    Credentials::Backend backend() const override { return Credentials::Backend::Memory; }

    std::optional<std::string> get(const std::string& key) override {
        std::lock_guard lock(mutex_);
        auto it = secrets_.find(key);
        if (it == secrets_.end()) {
            return std::nullopt;
        }
        // The caller receives a copy, which this store's wiping does not reach.
        return it->second;
    }

    bool set(const std::string& key, const std::string& secret) override {
        std::lock_guard lock(mutex_);
        // A new key gets an empty slot, which wipe leaves alone. An old secret is wiped before the
        // assignment, since a longer value could move the string to a new buffer and free the old
        // one with the secret still in it.
        std::string& slot = secrets_[key];
        wipe(slot);
        slot = secret;
        return true;
    }

    bool remove(const std::string& key) override {
        std::lock_guard lock(mutex_);
        auto it = secrets_.find(key);
        if (it != secrets_.end()) {
            wipe(it->second);
            secrets_.erase(it);
        }
        // Removing an absent key counts as success.
        return true;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> secrets_;
};

#ifdef VK2_HAVE_LIBSECRET

const SecretSchema* schema() {
    static const SecretSchema s = [] {
        // Zeroing the structure also ends the attribute list, because the entry after "key" has no
        // name.
        SecretSchema out{};
        out.name = "org.vukovorq2.Credential";
        // With no flags set, the schema name takes part in matching, so changing it would hide the
        // entries already stored.
        out.flags = SECRET_SCHEMA_NONE;
        out.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return out;
    }();
    return &s;
}

// Logs a keyring failure: the key and the keyring's own message, never the secret.
void logFailure(const char* what, const std::string& key, GError* error) {
    std::fprintf(stderr, "gdx::Credentials: cannot %s \"%s\": %s\n", what, key.c_str(),
                 error != nullptr ? error->message : "unknown failure");
    // Takes over the error and frees it, so callers must not touch it after this call.
    if (error != nullptr) {
        g_error_free(error);
    }
}

class SecretServiceStore final : public Credentials::Store {
public:
    Credentials::Backend backend() const override { return Credentials::Backend::SecretService; }

    std::optional<std::string> get(const std::string& key) override {
        GError* error = nullptr;
        // The last nullptr ends the variable list of attribute names and values. A null result has
        // two meanings, failure or no such entry, and error tells them apart, so it is checked
        // first.
        gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (error != nullptr) {
            logFailure("read", key, error);
            return std::nullopt;
        }
        if (secret == nullptr) {
            return std::nullopt;
        }
        std::string out(secret);
        secret_password_free(secret);  // wipes the keyring's copy
        return out;
    }

    bool set(const std::string& key, const std::string& secret) override {
        GError* error = nullptr;
        std::string label = "VUKOVORQ 2 (" + key + ")";
        // The label is what keyring tools show; lookups go by the "key" attribute. Storing under
        // an existing key replaces its entry.
        gboolean ok =
            secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                       nullptr, &error, "key", key.c_str(), nullptr);
        if (error != nullptr || !ok) {
            logFailure("store", key, error);
            return false;
        }
        return true;
    }

    bool remove(const std::string& key) override {
        GError* error = nullptr;
        // The returned flag is ignored on purpose: false without an error means that nothing
        // matched, which is success here as in the memory store.
        secret_password_clear_sync(schema(), nullptr, &error, "key", key.c_str(), nullptr);
        if (error != nullptr) {
            logFailure("forget", key, error);
            return false;
        }
        return true;
    }
};

// True when a Secret Service answers a ping on the session bus within the time-out (the ping also
// starts a keyring that the bus activates on demand).
bool secretServiceAnswers(std::chrono::milliseconds timeout) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Without an address the probe ends here, before GIO could look for a bus by other means.
    if (address == nullptr || address[0] == '\0') {
        return false;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        if (error != nullptr) {
            g_error_free(error);
        }
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.DBus.Peer", "Ping",
        nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, static_cast<gint>(timeout.count()), nullptr, &error);
    // Drops our reference to the shared connection before the reply is examined, so both outcomes
    // below release it.
    g_object_unref(bus);
    if (reply == nullptr) {
        if (error != nullptr) {
            g_error_free(error);
        }
        return false;
    }
    g_variant_unref(reply);
    return true;
}

#endif  // VK2_HAVE_LIBSECRET

std::mutex instanceMutex;
std::unique_ptr<Credentials> instanceSlot;

}  // namespace

Credentials::Credentials(std::unique_ptr<Store> store) : store_(std::move(store)) {}

// Defined here because destroying the store needs its complete type, which this file provides.
Credentials::~Credentials() = default;

std::unique_ptr<Credentials> Credentials::inMemory() {
    return std::unique_ptr<Credentials>(new Credentials(std::make_unique<MemoryStore>()));
}

std::unique_ptr<Credentials> Credentials::open([[maybe_unused]] std::chrono::milliseconds probeTimeout) {
#ifdef VK2_HAVE_LIBSECRET
    // The choice holds for the life of the object: if the keyring fails later, the calls report it
    // and do not move to memory.
    if (secretServiceAnswers(probeTimeout)) {
        return std::unique_ptr<Credentials>(new Credentials(std::make_unique<SecretServiceStore>()));
    }
#endif
    std::fprintf(stderr,
                 "gdx::Credentials: no keyring answers; remembered passwords last for this run only\n");
    return inMemory();
}

Credentials& Credentials::instance() {
    // Held during the probe as well, so threads that arrive together wait and share one store.
    std::lock_guard lock(instanceMutex);
    if (!instanceSlot) {
        instanceSlot = open();
    }
    return *instanceSlot;
}

void Credentials::reset() {
    std::lock_guard lock(instanceMutex);
    // Ends every reference that instance() handed out. Secrets in a memory store are wiped and
    // lost, while those in the keyring stay; the next instance() probes again.
    instanceSlot.reset();
}

std::optional<std::string> Credentials::get(const std::string& key) const {
    return store_->get(key);
}

bool Credentials::set(const std::string& key, const std::string& secret) {
    return store_->set(key, secret);
}

bool Credentials::remove(const std::string& key) {
    return store_->remove(key);
}

Credentials::Backend Credentials::backend() const {
    return store_->backend();
}

}  // namespace gdx
