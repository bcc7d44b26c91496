#include <gtest/gtest.h>

#include <cstdlib>

#include "gdx/Credentials.h"

namespace gdx {
namespace {

TEST(CredentialsTest, InMemoryRoundTrip) {
    auto store = Credentials::inMemory();
    EXPECT_EQ(store->backend(), Credentials::Backend::Memory);
    EXPECT_EQ(store->get("pelkpass"), std::nullopt);

    EXPECT_TRUE(store->set("pelkpass", "mật khẩu 1"));
    EXPECT_TRUE(store->set("other", ""));
    EXPECT_EQ(store->get("pelkpass"), "mật khẩu 1");
    EXPECT_TRUE(store->set("pelkpass", "second"));  // replaces
    EXPECT_EQ(store->get("pelkpass"), "second");
    EXPECT_EQ(store->get("other"), "");  // an empty secret is still a secret

    EXPECT_TRUE(store->remove("pelkpass"));
    EXPECT_EQ(store->get("pelkpass"), std::nullopt);
    EXPECT_TRUE(store->remove("pelkpass"));  // already gone: still not there
    EXPECT_EQ(store->get("other"), "");
}

// Without a session bus nothing is probed (no bus is started for us) and the store is in memory.
TEST(CredentialsTest, WithoutASessionBusTheStoreIsInMemory) {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(Credentials::open()->backend(), Credentials::Backend::Memory);

    Credentials& shared = Credentials::instance();
    EXPECT_EQ(&shared, &Credentials::instance());  // probed once, then kept
    shared.set("pelkpass", "x");
    Credentials::reset();
    EXPECT_EQ(Credentials::instance().get("pelkpass"), std::nullopt);
}

// A bus address that leads nowhere must fall back quickly, not fail or hang.
TEST(CredentialsTest, UnreachableBusFallsBackToMemory) {
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vk2-bus", 1);
    EXPECT_EQ(Credentials::open(std::chrono::milliseconds(200))->backend(), Credentials::Backend::Memory);
}

}  // namespace
}  // namespace gdx
