/*
 * Writes notes to a Gnote on a private bus, then to buses where Gnote is absent, refused or
 * silent. Writes answer through a callback, which a helper waits for and turns into a plain value.
 * The id in one answer is handed to the next write, and that id decides whether a note is replaced
 * or a new one made. The failure cases build their own bus one after another and compare whole
 * results, so an id returned beside an error would also fail.
 */
#include "Skerrow/Platform/GnoteNotes.h"

#include "Skerrow/Platform/MainScheduler.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivateGnote.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// The answer of one write, waited for.
NotesRunResult written(GnoteNotes& notes, const std::string& text, const std::optional<std::string>& uri)
{
    std::optional<NotesRunResult> result;
    notes.write(text, uri, [&](NotesRunResult answer) { result = std::move(answer); });
    // The limit is a minute because the first write may also have to wait for Gnote to start.
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 60000)) << "no answer to the write of " << text;
    // After a timeout the expectation has already failed; an empty result lets the caller go on to
    // its own assertions instead of reading an empty optional.
    return result.value_or(NotesRunResult{});
}

// Members are built in the order declared: the home before the Gnote that gets its path, the
// connection and the scheduler before the notes that use them. They go in reverse, so the notes
// are gone before the bus is.
struct GnoteNotesTest : ::testing::Test {
    TempHome home;
    PrivateGnote gnote{home.path()};
    MainScheduler scheduler;
    GnoteNotes notes{gnote.connect(QStringLiteral("brimlet")), scheduler};

    // Checked here and not in a constructor, since a fatal assertion needs a void function; when
    // it fails, the test body is skipped.
    void SetUp() override { ASSERT_TRUE(gnote.isUp()) << "dbus-daemon did not start"; }
    // Compares whole titles, so "Skerrow (2)" does not count as "Skerrow".
    long count(const std::string& title)
    {
        const auto titles = gnote.titles();
        return std::count(titles.begin(), titles.end(), title);
    }
};

// Follows one note through creation, replacement and emptying. Its id has to stay the same
// throughout, since a new id would mean a second note.
TEST_F(GnoteNotesTest, ANewNoteIsTitledSkerrowAndLaterWritesReplaceItsText)
{
    // Started by the first call, as the desktop's bus starts it.
    const NotesRunResult first = written(notes, "ação & <b>\n\nfim", std::nullopt);
    ASSERT_EQ(first.errorCode, std::nullopt);
    ASSERT_TRUE(first.id && first.id->starts_with("note://gnote/")) << first.id.value_or("(none)");
    // The ampersand and the angle brackets come back as typed, so the text is not taken for
    // markup, and the title stands on a line of its own before it.
    EXPECT_EQ(gnote.contents(*first.id), "Skerrow\nação & <b>\n\nfim");

    const NotesRunResult second = written(notes, "segunda\r\nlinha", first.id);
    EXPECT_EQ(second, first);
    // The carriage return is dropped: "\r\n" is kept as a single "\n".
    EXPECT_EQ(gnote.contents(*first.id), "Skerrow\nsegunda\nlinha");
    EXPECT_EQ(count("Skerrow"), 1);

    // Emptied to its title, as a blank quick note leaves it.
    EXPECT_EQ(written(notes, "", first.id), first);
    // The line break after the title stays even when no text follows it.
    EXPECT_EQ(gnote.contents(*first.id), "Skerrow\n");
}

TEST_F(GnoteNotesTest, ANoteTheUserDeletedIsMadeAgain)
{
    const NotesRunResult first = written(notes, "antes", std::nullopt);
    ASSERT_TRUE(first.id);
    // The deletion has to be confirmed, or the next write would merely replace a note that is
    // still there.
    ASSERT_EQ(gnote.call(QStringLiteral("DeleteNote"), {QString::fromStdString(*first.id)}), QVariant(true));

    const NotesRunResult again = written(notes, "depois", first.id);
    ASSERT_EQ(again.errorCode, std::nullopt);
    ASSERT_TRUE(again.id);
    // A new id tells the caller to keep this one from now on; the old one names nothing any more.
    EXPECT_NE(*again.id, *first.id);
    EXPECT_EQ(gnote.contents(*again.id), "Skerrow\ndepois");
    // An id that never was Gnote's, as one kept from elsewhere, is no note either.
    const NotesRunResult foreign = written(notes, "outro", std::string("x-coredata://ABC/ICNote/p1"));
    ASSERT_TRUE(foreign.id);
    EXPECT_TRUE(foreign.id->starts_with("note://gnote/"));
}

TEST_F(GnoteNotesTest, TheUsersOwnNoteOfThatTitleIsLeftAlone)
{
    const auto own = gnote.call(QStringLiteral("CreateNamedNote"), {QStringLiteral("Skerrow")});
    // Either no answer or an empty uri would mean there is no note of the user's to protect.
    ASSERT_TRUE(own && !own->toString().isEmpty());
    ASSERT_EQ(gnote.call(QStringLiteral("SetNoteContents"), {own->toString(), QStringLiteral("Skerrow\nminha")}),
              QVariant(true));

    const NotesRunResult ours = written(notes, "nossa", std::nullopt);
    ASSERT_TRUE(ours.id);
    EXPECT_NE(*ours.id, own->toString().toStdString());
    // With "Skerrow" taken, our note becomes "Skerrow (2)", and the title line in its contents
    // follows.
    EXPECT_EQ(gnote.contents(*ours.id), "Skerrow (2)\nnossa");
    EXPECT_EQ(gnote.contents(own->toString().toStdString()), "Skerrow\nminha");
}

/// Takes every call and never answers; its connection then goes, as a program that hangs and is killed.
class SilentGnote : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        message.setDelayedReply(true);
        ++calls;
        // True claims the message. On false Qt would answer with an error, and the caller would
        // not be left waiting.
        return true;
    }
    // Lets the test see that a call has arrived before it cuts the connection.
    int calls = 0;
};

// Wraps the rules in the root element of a bus configuration; they may hold listen addresses,
// includes and policies alike.
void writeConfig(const std::filesystem::path& file, const std::string& rules)
{
    writeFile(file, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                    "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig>" +
                        rules + "</busconfig>\n");
}

TEST(GnoteNotesFailures, NoGnoteARefusalAndNoAnswerEachFailTheWrite)
{
    TempHome home;
    MainScheduler scheduler;
    // The bus daemon denies what no rule allows, so a configuration without the standard include
    // has to permit sending, receiving and owning names itself.
    const std::string anyone = "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>";
    // A bus that can start nothing: Gnote is not installed.
    writeConfig(home.path() / "none.conf", "<type>session</type><listen>unix:tmpdir=/tmp</listen>" + anyone);
    {
        PrivateBus bus(home.path(), home.path() / "none.conf");
        ASSERT_FALSE(bus.address().isEmpty());
        // Qt keeps connections by name for the whole process and hands back an existing one of the
        // same name, so each case uses a name of its own.
        GnoteNotes notes(QDBusConnection::connectToBus(bus.address(), QStringLiteral("none")), scheduler);
        // Empty until the answer comes, which keeps "not yet answered" apart from "not installed".
        std::optional<bool> installed;
        notes.installed([&](bool answer) { installed = answer; });
        ASSERT_TRUE(waitUntil([&] { return installed.has_value(); }));
        EXPECT_FALSE(*installed);
        EXPECT_EQ(written(notes, "x", std::nullopt), (NotesRunResult{std::nullopt, NotesMirror::sendFailed}));
    }
    // No session bus at all.
    {
        // No connection was ever opened under this name, so Qt gives a disconnected one.
        GnoteNotes notes(QDBusConnection(QStringLiteral("no bus")), scheduler);
        std::optional<bool> installed;
        notes.installed([&](bool answer) { installed = answer; });
        ASSERT_TRUE(waitUntil([&] { return installed.has_value(); }));
        EXPECT_FALSE(*installed);
        EXPECT_EQ(written(notes, "x", std::nullopt), (NotesRunResult{std::nullopt, NotesMirror::sendFailed}));
    }
    // A bus that refuses us Gnote, as a sandbox's proxy does.
    writeConfig(home.path() / "refused.conf", "<include>/usr/share/dbus-1/session.conf</include><policy "
                                              "context=\"mandatory\"><deny send_destination=\"org.gnome.Gnote\"/>"
                                              "</policy>");
    {
        // The include brings the usual session rules, which allow the call; mandatory policies are
        // applied last, so the denial wins.
        PrivateBus bus(home.path(), home.path() / "refused.conf");
        ASSERT_FALSE(bus.address().isEmpty());
        GnoteNotes notes(QDBusConnection::connectToBus(bus.address(), QStringLiteral("refused")), scheduler);
        // A refusal has a code of its own, so it can be told from a Gnote that is not there.
        EXPECT_EQ(written(notes, "x", std::string("note://gnote/1")),
                  (NotesRunResult{std::nullopt, NotesMirror::permissionDenied}));
    }
    // A Gnote that takes the call and goes without an answer.
    {
        PrivateBus bus(home.path());
        ASSERT_FALSE(bus.address().isEmpty());
        SilentGnote silent;
        // Held in an optional so that this handle can be dropped before the connection is closed.
        auto owner = std::make_optional(QDBusConnection::connectToBus(bus.address(), QStringLiteral("silent")));
        ASSERT_TRUE(owner->registerVirtualObject(GnoteNotes::path, &silent));
        ASSERT_TRUE(owner->registerService(GnoteNotes::service));
        GnoteNotes notes(QDBusConnection::connectToBus(bus.address(), QStringLiteral("writer")), scheduler);
        std::optional<bool> installed;
        notes.installed([&](bool answer) { installed = answer; });
        std::optional<NotesRunResult> result;
        notes.write("x", std::nullopt, [&](NotesRunResult answer) { result = answer; });
        // The write must have reached the silent owner before its connection is cut; otherwise it
        // would fail for want of a Gnote and not for want of an answer.
        ASSERT_TRUE(waitUntil([&] { return silent.calls == 1 && installed.has_value(); }));
        EXPECT_TRUE(*installed) << "running counts as installed";
        // Closed only once no object holds it.
        const QString name = owner->name();
        // The name was copied first because it is read through this handle. Once the owner has
        // left, the bus answers the pending call with an error, so the write need not wait out a
        // call timeout.
        owner.reset();
        QDBusConnection::disconnectFromBus(name);
        ASSERT_TRUE(waitUntil([&] { return result.has_value(); }));
        EXPECT_EQ(*result, (NotesRunResult{std::nullopt, NotesMirror::sendFailed}));
    }
}

}  // namespace
