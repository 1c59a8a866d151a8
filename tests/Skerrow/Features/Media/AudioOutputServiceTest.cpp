/*
 * Runs AudioOutputService against a private sound server, so sinks can be added, chosen and lost
 * without touching the user's own. Tests change the server through pactl and wait until the
 * service's list matches, since news from the server arrives later. Watching has to be switched on
 * before anything is listed, and switching it off empties the list at once. Stopping and
 * restarting the server checks that the service drops what it knew and reconnects by itself.
 */
#include "Skerrow/Features/Media/AudioOutputService.h"

#include "tests/support/PrivatePulse.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// The server keeps its files inside home, and service is declared last so that it goes before the
// server and the folder do.
struct Fixture {
    Fixture() : pulse(home.path() / "pulse") {}

    /// The listed devices as "name:symbol", the current one marked with "*".
    std::vector<std::string> shown() const
    {
        std::vector<std::string> rows;
        for (const AudioOutput& device : service.devices()) {
            rows.push_back(device.name + ":" + std::string(device.symbol()) +
                           (device.id == service.current() ? "*" : ""));
        }
        return rows;
    }
    // Compares the whole list, so the order, the symbols and the mark must be right together.
    bool shows(const std::vector<std::string>& rows)
    {
        return waitUntil([&] { return shown() == rows; });
    }
    // The text in `more` is joined straight onto the last argument, so it must begin with a space
    // to become a module argument of its own, as " channels=32" does.
    void addSink(const QString& name, const QString& description, const QString& more = {})
    {
        ASSERT_TRUE(pulse.pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                 QStringLiteral("sink_name=") + name,
                                 QStringLiteral("sink_properties=device.description=") + description + more}));
    }

    TempHome home;
    PrivatePulse pulse;
    AudioOutputService service;
};

}  // namespace

TEST(AudioOutputService, listsTheSinksLiveAndMakesTheChosenOneTheDefault)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    f.addSink(QStringLiteral("fone"), QStringLiteral("Fone"));
    f.service.setWatched(true);
    ASSERT_TRUE(f.shows({"Fone:headphones", "Null Output:hifispeaker*"}));
    EXPECT_TRUE(f.service.isAvailable());
    EXPECT_EQ(f.service.currentOutput()->name, "Null Output");
    EXPECT_EQ(f.service.currentOutput()->transport, AudioTransport::virtual_);

    // Index 0 is known to be Fone from the list just checked.
    const std::uint32_t fone = f.service.devices()[0].id;
    f.service.choose(fone);
    ASSERT_TRUE(f.shows({"Fone:headphones*", "Null Output:hifispeaker"}));
    // Asks the server itself, so the choice is proved to have reached it and not just the
    // service's mark.
    EXPECT_EQ(f.pulse.pactl({QStringLiteral("get-default-sink")}), QStringLiteral("fone"));

    // A new sink appears without a restart, one set as the default elsewhere moves the mark.
    f.addSink(QStringLiteral("alto"), QStringLiteral("Alto"));
    // Alto is loaded last but listed first, and differs from Fone only in its name and
    // description, so the headphones symbol comes from those.
    ASSERT_TRUE(f.shows({"Alto:hifispeaker", "Fone:headphones*", "Null Output:hifispeaker"}));
    ASSERT_TRUE(f.pulse.pactl({QStringLiteral("set-default-sink"), QStringLiteral("alto")}));
    EXPECT_TRUE(f.shows({"Alto:hifispeaker*", "Fone:headphones", "Null Output:hifispeaker"}));

    f.service.setWatched(false);
    EXPECT_TRUE(f.service.devices().empty()) << "unwatched, nothing is listed";
    EXPECT_FALSE(f.service.isAvailable());
}

TEST(AudioOutputService, oddSinksAndAServerThatGoesAwayAndComesBack)
{
    Fixture f;
    ASSERT_TRUE(f.pulse.isUp());
    // As many channels as the server allows, and a huge name.
    f.addSink(QStringLiteral("wide"), QString(400, QLatin1Char('W')), QStringLiteral(" channels=32"));
    f.service.setWatched(true);
    ASSERT_TRUE(waitUntil([&] { return f.service.devices().size() == 2; }));
    EXPECT_EQ(f.service.devices()[1].outputChannels, 32);
    // The 400 letters are cut to the limit. The wide sink stands at index 1, after Null Output.
    EXPECT_EQ(f.service.devices()[1].name.size(), AudioOutputService::nameLimit);

    f.pulse.stop();
    ASSERT_TRUE(waitUntil([&] { return !f.service.isAvailable(); }));
    EXPECT_TRUE(f.service.devices().empty()) << "nothing stale stays listed";
    // Zero means that no device is current.
    EXPECT_EQ(f.service.current(), 0u);

    ASSERT_TRUE(f.pulse.restart());
    // The wide sink was loaded into the server that stopped, so only the default one is back.
    EXPECT_TRUE(f.shows({"Null Output:hifispeaker*"})) << "reconnected, with the new server's sinks";
}
