#pragma once
// A small secure store for secrets of the player (the remembered password), by key.
//
// When a Secret Service (the desktop keyring) answers on the session bus, secrets are kept there:
// encrypted by the keyring, unlocked with the user's session, and still there at the next start.
// Otherwise the store lives in memory for this run only, so a remembered password is simply
// forgotten at exit; a secret is never written to a plain file and never logged. The session bus is
// probed once, with a short time-out; without DBUS_SESSION_BUS_ADDRESS it is not probed at all (so
// the client never starts a bus of its own).
//
// `Credentials::instance()` is the process-wide store, opened on first use; `reset()` drops it (tests,
// game reset). Used from the render thread; every call is also safe from other threads. Calls to the
// keyring block until it answers (it may ask the user to unlock it).

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace gdx {

class Credentials {
public:
    enum class Backend { Memory, SecretService };

    // The keyring when it answers within `probeTimeout`, else an in-memory store.
    static std::unique_ptr<Credentials> open(
        std::chrono::milliseconds probeTimeout = std::chrono::milliseconds(1500));
    static std::unique_ptr<Credentials> inMemory();

    // The process-wide store, opened with `open()` on first use.
    static Credentials& instance();
    static void reset();

    ~Credentials();
    Credentials(const Credentials&) = delete;
    Credentials& operator=(const Credentials&) = delete;

    // The secret stored under `key`, or nothing (also when the store cannot be read).
    std::optional<std::string> get(const std::string& key) const;
    // Stores `secret` under `key`, replacing an earlier one; false when the store refused it.
    bool set(const std::string& key, const std::string& secret);
    // Forgets `key`; true when the store no longer holds it (also when it never did).
    bool remove(const std::string& key);

    Backend backend() const;

    // One way of keeping secrets (in memory, in the keyring).
    class Store;

private:
    explicit Credentials(std::unique_ptr<Store> store);

    std::unique_ptr<Store> store_;
};

}  // namespace gdx
