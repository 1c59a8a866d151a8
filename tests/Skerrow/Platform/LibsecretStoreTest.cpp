/*
 * Runs the secret store against a keyring daemon on a private bus, and once with no bus to reach.
 * Where a keyring is used, the home, the bus and the daemon are started in that order before the
 * store. The statuses matter as much as the secrets: a missing item and an unusable keyring must
 * stay distinct, or a caller could take a locked keyring for an empty one.
 */
#include "Skerrow/Platform/LibsecretStore.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivateKeyring.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace skerrow;
using namespace skerrow::test;
using Status = SecretStore::Status;

namespace {

const SecretName name{"com.vardel.brimlet.test.dev", "credentials"};

/// Whether any file under the folder holds the text.
bool anyFileHolds(const std::filesystem::path& folder, const std::string& text)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Looks at the raw bytes of each file, so it finds text that was stored unencrypted.
        if (entry.is_regular_file() && readFile(entry.path()).find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(LibsecretStore, keepsSecretsInTheSecretServiceOnly)
{
    TempHome home;
    PrivateBus bus(home.path());
    PrivateKeyring keyring(home.path(), bus.address());
    ASSERT_TRUE(keyring.isRunning()) << "gnome-keyring-daemon did not start";

    LibsecretStore store;
    EXPECT_EQ(store.read(name).status, Status::notFound);
    EXPECT_EQ(store.remove(name), Status::notFound);

    const std::string secret = R"({"ntfy":{"token":"tk_NeverInAFile"}})";
    ASSERT_EQ(store.write(name, secret), Status::ok);
    const auto lookup = store.read(name);
    EXPECT_EQ(lookup.status, Status::ok);
    EXPECT_EQ(lookup.secret, secret);
    // Another account or service of ours is another item.
    EXPECT_EQ(store.read({name.service, "peers"}).status, Status::notFound);
    EXPECT_EQ(store.read({"com.vardel.brimlet.test", name.account}).status, Status::notFound);

    ASSERT_EQ(store.write(name, "second"), Status::ok);
    EXPECT_EQ(store.read(name).secret, "second");
    // The whole temporary home is searched, and the keyring was given that same home.
    EXPECT_FALSE(anyFileHolds(home.path(), "tk_NeverInAFile"));
    EXPECT_FALSE(anyFileHolds(home.path(), "second"));

    // A new store (a new launch) finds what the first kept.
    LibsecretStore again;
    EXPECT_EQ(again.read(name).secret, "second");
    EXPECT_EQ(again.remove(name), Status::ok);
    // The first store sees the removal made through the second, so it does not answer from a copy
    // of its own.
    EXPECT_EQ(store.read(name).status, Status::notFound);
}

TEST(LibsecretStore, callsFromManyThreadsEachSeeAWholeSecret)
{
    TempHome home;
    PrivateBus bus(home.path());
    PrivateKeyring keyring(home.path(), bus.address());
    ASSERT_TRUE(keyring.isRunning()) << "gnome-keyring-daemon did not start";

    LibsecretStore store;
    // Each secret is one letter repeated 300 times, so a mix of two, or one cut short, equals none
    // of them.
    const std::vector<std::string> secrets = {std::string(300, 'a'), std::string(300, 'b'), std::string(300, 'c')};
    ASSERT_EQ(store.write(name, secrets[0]), Status::ok);
    std::vector<std::thread> threads;
    std::atomic<int> bad = 0;
    for (const auto& secret : secrets) {
        // The secret is copied into the thread; the rest is shared by reference and outlives the
        // threads, which are joined below.
        threads.emplace_back([&, secret] {
            for (int i = 0; i < 5; ++i) {
                if (store.write(name, secret) != Status::ok) ++bad;
                const auto lookup = store.read(name);
                // Another thread may have written since, so any of the three whole secrets is
                // right, not just this thread's own.
                if (lookup.status != Status::ok ||
                    std::find(secrets.begin(), secrets.end(), lookup.secret) == secrets.end()) {
                    ++bad;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(bad, 0);
}

TEST(LibsecretStore, aLockedKeyringIsUnavailableAndNeverReadsAsEmpty)
{
    TempHome home;
    PrivateBus bus(home.path());
    PrivateKeyring keyring(home.path(), bus.address());
    ASSERT_TRUE(keyring.isRunning()) << "gnome-keyring-daemon did not start";

    LibsecretStore store;
    ASSERT_EQ(store.write(name, "kept"), Status::ok);
    ASSERT_TRUE(keyring.lock());
    // Nothing prompts: every call answers at once that the keyring cannot be used now.
    EXPECT_EQ(store.read(name).status, Status::unavailable);
    EXPECT_EQ(store.write(name, "overwritten"), Status::unavailable);
    EXPECT_EQ(store.remove(name), Status::unavailable);
    // An item that was never kept is refused as well, so the answer does not depend on finding
    // one.
    EXPECT_EQ(store.write({name.service, "new"}, "x"), Status::unavailable);
}

TEST(LibsecretStore, withoutASessionBusNothingIsKeptAnywhere)
{
    TempHome home;
    // Points at a socket that does not exist. Merely unsetting the variable would let GIO look for
    // a session bus elsewhere.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QByteArray::fromStdString((home.path() / "none").string()));
    LibsecretStore store;
    EXPECT_EQ(store.read(name).status, Status::unavailable);
    EXPECT_EQ(store.write(name, "secret"), Status::unavailable);
    EXPECT_EQ(store.remove(name), Status::unavailable);
    EXPECT_FALSE(anyFileHolds(home.path(), "secret"));
}
