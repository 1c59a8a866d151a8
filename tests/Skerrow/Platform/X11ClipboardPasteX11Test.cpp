// Pastes into Qt Quick text fields on a private display, from other programs that hold the clipboard: one that
// answers only when told to, and one that takes it again and again.
#include "Skerrow/Platform/X11ClipboardPaste.h"

#include "tests/support/CategoryLog.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// A window with a one-line and a multi-line field, plus the helper programs started by own().
// Members are destroyed in reverse order, so the window goes before its engine, and the folder
// with the copied texts goes last.
class X11ClipboardPasteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Window {
                width: 400; height: 200; visible: true
                property alias line: line
                property alias area: area
                property string edited
                TextInput { id: line; width: 400; height: 40; focus: true; onTextEdited: edited = text }
                TextEdit { id: area; y: 60; width: 400; height: 100 }
            }
        )",
                          QUrl());
        // The cast gives null when the QML does not load, and the assertion then shows the
        // component's own errors.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The fields are reached through the root object's aliases, since a QML id cannot be
        // looked up from outside.
        line = window->property("line").value<QQuickItem*>();
        area = window->property("area").value<QQuickItem*>();
        line->forceActiveFocus();
    }

    void TearDown() override
    {
        // A helper runs on for as long as it holds a selection. Killing it gives the selection up,
        // so the next test does not start with a foreign owner.
        for (auto& owner : owners) {
            owner->kill();
            owner->waitForFinished();
        }
    }

    /// Another program takes the selection with a text; returns once it holds it.
    QProcess& own(const std::string& text, QStringList options = {})
    {
        // One file per helper, numbered by how many came before: copy0, then copy1.
        const fs::path file = home.path() / ("copy" + std::to_string(owners.size()));
        writeFile(file, text);
        // Held by pointer, so the reference handed back stays valid when a later call makes the
        // vector grow.
        auto& owner = *owners.emplace_back(std::make_unique<QProcess>());
        owner.start(QStringLiteral(SKERROW_CLIP_OWNER),
                    options << "UTF8_STRING" << QString::fromStdString(file.string()));
        // Without this wait a key press could come before the helper owns the selection, and the
        // paste would find the previous content. Other lines of output are read and passed over.
        EXPECT_TRUE(waitUntil([&] { return owner.canReadLine() && owner.readLine() == "owning\n"; }));
        return owner;
    }

    TempHome home;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* line = nullptr;
    QQuickItem* area = nullptr;
    std::vector<std::unique_ptr<QProcess>> owners;
};

}  // namespace

TEST_F(X11ClipboardPasteTest, aPasteWaitsForTheOwnerOffTheMainThreadAndLandsAsTyped)
{
    // Answers are awaited long here: the test, not the clock, decides when the owner speaks.
    X11ClipboardPaste paste(std::chrono::minutes(1));
    EXPECT_EQ(threadsNamed("clipboard-paste"), 0) << "the reading thread waits for a paste";
    auto& owner = own("colado de fora", {"--hold"});
    // The key returns while the owner holds its answer: nothing waited for it on this thread.
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    // Sound only because the helper was told to hold: the text cannot have arrived yet, so an
    // empty field means the key press came back without it.
    EXPECT_EQ(line->property("text").toString(), "");
    owner.write("fala\n");
    ASSERT_TRUE(waitUntil([&] { return line->property("text").toString() == "colado de fora"; }));
    // textEdited is not emitted when a program sets the text, so this tells a paste made like
    // typing from a plain property write.
    EXPECT_EQ(window->property("edited").toString(), "colado de fora") << "as an edit of the user's";
    EXPECT_EQ(threadsNamed("clipboard-paste"), 1);

    // Into the multi-line field, over its selection.
    area->setProperty("text", "antes DEPOIS");
    area->forceActiveFocus();
    // Positions 6 to 12 cover DEPOIS, as "antes " takes the first six. The paste replaces just
    // that and leaves "antes agora".
    QMetaObject::invokeMethod(area, "select", Q_ARG(int, 6), Q_ARG(int, 12));
    own("agora");
    QTest::keyClick(window.get(), Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return area->property("text").toString() == "antes agora"; }));
}

TEST_F(X11ClipboardPasteTest, anOwnerThatNeverAnswersCostsThePasteOnlyWithALine)
{
    X11ClipboardPaste paste(std::chrono::milliseconds(200));
    CategoryLog log("com.vardel.brimlet.clipboard");
    own("nunca", {"--silent"});
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    // The log line is the only sign that the paste was given up. It names the limit passed to the
    // constructor, 200 ms, and comparing the whole list makes sure it is written once.
    ASSERT_TRUE(waitUntil([&] { return !log.lines().empty(); }));
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"clipboard: colagem recusada: o programa que copiou não respondeu em 200 ms"});
    EXPECT_EQ(line->property("text").toString(), "");
}

TEST_F(X11ClipboardPasteTest, anOwnerTakingTheClipboardWithoutPauseLeavesTheFieldsAlone)
{
    X11ClipboardPaste paste(std::chrono::milliseconds(200));
    // Qt's fields would ask each new owner whether it holds text, on this thread; the owner never answers.
    own("de novo", {"--silent", "--retake", "0"});
    QSignalSpy changes(QGuiApplication::clipboard(), &QClipboard::dataChanged);
    int turns = 0;
    // True on the 51st look, so the test counts turns of the wait and not time. A main thread
    // stuck asking the helper for its formats would not get through them.
    ASSERT_TRUE(waitUntil([&] { return ++turns > 50; }));
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(X11ClipboardPasteTest, aCopyOfThisProgramsOwnIsPastedByQtAtOnce)
{
    X11ClipboardPaste paste;
    QGuiApplication::clipboard()->setText("nosso");
    QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
    // Checked with no wait in between: the text has to be there when keyClick returns, unlike a
    // paste from another program.
    EXPECT_EQ(line->property("text").toString(), "nosso");
}

TEST_F(X11ClipboardPasteTest, theMiddleButtonPastesThePrimarySelectionTheSameWay)
{
    X11ClipboardPaste paste(std::chrono::minutes(1));
    auto& owner = own("do meio", {"--hold", "--primary"});
    // The point lies inside the one-line field, which covers 400 by 40 from the window's corner.
    QTest::mouseClick(window.get(), Qt::MiddleButton, {}, QPoint(20, 20));
    EXPECT_EQ(line->property("text").toString(), "");
    owner.write("fala\n");
    ASSERT_TRUE(waitUntil([&] { return line->property("text").toString() == "do meio"; }));
}
