// The Clipboard tab and its preview over the real service (fed from a history file) and a hand-moved clock,
// driven by pointer events; the text actions over a model that answers when the test says.
#include "Skerrow/Features/Clipboard/ClipboardPageModel.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <filesystem>

// The QML module is linked in statically, so its plugin has to be named here for the import in
// show() to find it.
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

/// A model that is there and answers only when told.
class HeldModel : public OnDeviceModel {
public:
    TextAssist::ModelState state() const override { return m_state; }
    Cancel respond(const std::string&, const std::string& prompt, std::function<void(Answer)> done) override
    {
        // Holds one request at a time: a new one takes the place of the last callback. The
        // function returned drops the callback, so an answer given after a cancel reaches nobody.
        prompts.push_back(prompt);
        m_pending = std::move(done);
        return [this] { m_pending = nullptr; };
    }
    void answer(Answer answer)
    {
        // The callback is taken out before it runs, so it may ask again from inside, and a second
        // answer to the same request does nothing.
        if (auto done = std::exchange(m_pending, nullptr)) done(std::move(answer));
    }
    TextAssist::ModelState m_state = TextAssist::ModelState::available;
    std::vector<std::string> prompts;

private:
    std::function<void(Answer)> m_pending;
};

// Fifty characters, for which rephrasing is offered but summarising is not; the 301 characters of
// a later test are enough for both thresholds to matter.
const std::string longText = "Um texto copiado com bem mais de vinte caracteres.";

// Each member is built from those above it: the service from the preferences, watch and folder,
// the page from the service and the assistant. The harness comes last and so is destroyed first,
// taking the QML away while the page it is bound to still exists. The page reaches QML under the
// name clipboardPage, which show() uses.
class ClipboardViewsTest : public ::testing::Test {
protected:
    ClipboardViewsTest() { harness.engine().rootContext()->setContextProperty("clipboardPage", &page); }

    /// The history file holds these items, newest first, and the history is on.
    void store(std::vector<ClipItem> items)
    {
        fs::create_directories(folder);
        // The file has to be written before refresh(), which reads it as the history starts.
        writeFile(folder / "history.json", ClipHistory{std::move(items)}.encoded());
        defaults.set(Clipboard::enabledKey, true);
        service.refresh();
        // This watch sees no clipboard, and the service says so.
        takeWarnings();
    }
    static ClipItem item(const char* id, ClipItem::Kind kind, std::optional<std::string> text)
    {
        return ClipItem{.id = id, .kind = kind, .text = std::move(text), .copiedAt = Date{1'800'000'000 - 120}};
    }
    void show()
    {
        root = harness.show("import QtQuick\nimport Skerrow.Clipboard\nClipboardTab { model: clipboardPage }", 748,
                            246);
        ASSERT_TRUE(root);
        EXPECT_TRUE(test::nextFrame(harness.window()));
    }
    /// The visible item of that name in the window (popups included).
    QQuickItem* item(const char* name)
    {
        // Several items may carry one name, in rows or in popups, so the first visible one is
        // taken. The result is null if all are hidden, which is how shows() tells that something
        // is not on screen.
        const QList<QQuickItem*> found = test::allDrawn(harness.window().contentItem(), QString::fromUtf8(name));
        for (auto* candidate : found) {
            if (candidate->isVisible()) return candidate;
        }
        return nullptr;
    }
    bool shows(const char* name) { return item(name) != nullptr; }
    QString text(const char* name)
    {
        // A missing item gives "(none)", so a comparison fails with a readable value and not with
        // a null pointer.
        auto* found = item(name);
        return found ? found->property("text").toString() : QString("(none)");
    }
    void click(const char* name, Qt::MouseButton button = Qt::LeftButton)
    {
        auto* target = item(name);
        ASSERT_TRUE(target) << name;
        // A real press at the middle of the item, in window coordinates, so whatever lies on top
        // or is disabled behaves as it would for a user. The frame waited for afterwards lets the
        // bindings and the layout catch up before the next check.
        const QPoint point = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        QTest::mouseClick(&harness.window(), button, {}, point);
        EXPECT_TRUE(test::nextFrame(harness.window()));
    }
    QString pill(const char* name)
    {
        auto* found = item(name);
        return found ? found->property("title").toString() : QString("(none)");
    }

    TempHome home;
    fs::path folder = home.dataFolder() / "clipboard";
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    ClipboardWatch watch;
    HeldModel model;
    // Separate from the scheduler: advancing that one runs timers but leaves this time as it is.
    // Items made by item() are therefore two minutes old throughout a test.
    Date now{1'800'000'000};
    ClipboardService service{
        {.defaults = defaults, .watch = watch, .folder = folder.string(), .now = [this] { return now; }}};
    TextAssistService assist{model};
    // Opening links and revealing files only fills these lists, so no other program is started and
    // the tests can see what was asked for.
    std::vector<QUrl> opened;
    std::vector<QStringList> revealed;
    ClipboardPageModel page{{.clipboard = service,
                             .defaults = defaults,
                             .scheduler = scheduler,
                             .now = [this] { return now; },
                             .preview = {.clipboard = service,
                                         .assist = assist,
                                         .scheduler = scheduler,
                                         .openURL = [this](const QUrl& url) { opened.push_back(url); },
                                         .reveal = [this](const QStringList& paths) { revealed.push_back(paths); }}}};
    DesignHarness harness;
    QQuickItem* root = nullptr;
};

}  // namespace

TEST_F(ClipboardViewsTest, offItInvitesAndTheButtonSwitchesItOn)
{
    // Nothing was stored and the preference was never set, so this is the page as a new user finds
    // it.
    show();
    EXPECT_TRUE(shows("clipboardInvitation"));
    EXPECT_FALSE(shows("clipboardList"));
    click("clipboardTurnOn");
    EXPECT_EQ(defaults.boolean(Clipboard::enabledKey), true);
    EXPECT_FALSE(shows("clipboardInvitation"));
    // Empty: the list takes the whole width, with its empty state and no preview.
    EXPECT_TRUE(shows("clipboardList"));
    EXPECT_EQ(item("clipboardList")->width(), 748);
    EXPECT_FALSE(shows("clipboardPreviewCard"));
    EXPECT_FALSE(item("clipboardClear")->isEnabled());
    EXPECT_EQ(item("clipboardEmpty")->property("title").toString(), "Nada copiado ainda");
    // This session sees no copies, and the tab says so.
    EXPECT_EQ(text("clipboardLimitation"), "Nesta sessão o Brimlet não vê as cópias: o histórico só funciona no X11.");
    // Errors in QML bindings arrive as warnings and do not stop the page, so a test that looks
    // fine must also end with none.
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(ClipboardViewsTest, rowsFiltersAndTheSelectionFollowTheRules)
{
    ClipItem pinned = item("00000000-0000-4000-8000-000000000003", ClipItem::Kind::url, "https://example.com/a");
    pinned.favorite = true;
    store({item("00000000-0000-4000-8000-000000000001", ClipItem::Kind::text, "primeira linha\nsegunda"),
           item("00000000-0000-4000-8000-000000000002", ClipItem::Kind::color, "#1A2B3C80"), pinned,
           ClipItem{.id = "00000000-0000-4000-8000-000000000004",
                    .kind = ClipItem::Kind::file,
                    .paths = std::vector<std::string>{"/a/1.txt", "/a/2.txt", "/a/3.txt", "/a/4.txt", "/a/5.txt",
                                                      "/a/6.txt"}}});
    show();
    EXPECT_EQ(page.shownCount(), 4);
    EXPECT_EQ(text("previewKind"), "Texto");
    EXPECT_TRUE(shows("clipRowPin"));

    click("clipRow_00000000-0000-4000-8000-000000000002");
    EXPECT_EQ(text("previewKind"), "Cor");
    EXPECT_EQ(text("previewColorTitle"), "#1A2B3C80");
    // The text has its alpha at the end: 1A is red and 80 is alpha, which is 128. Qt itself reads
    // eight digits with the alpha first and would give a red of 2B, so the text cannot be handed
    // to QColor as it is.
    const QColor swatch = item("previewSwatch")->property("color").value<QColor>();
    EXPECT_EQ(swatch.red(), 0x1A);
    EXPECT_EQ(swatch.alpha(), 128);
    EXPECT_FALSE(shows("previewOpen"));
    // The row's tile is the colour itself, not the tile of its kind.
    const QList<QQuickItem*> tiles = test::allDrawn(item("clipRow_00000000-0000-4000-8000-000000000002"),
                                                    "clipRowTile");
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0]->property("color").value<QColor>().rgba(), swatch.rgba());

    // Filtered out, the choice gives way to the first shown item, and comes back with its filter.
    click("chip_text");
    // Two of the four items pass this filter and the colour is not one of them. The page still
    // remembers it as the choice, which the return to the recent items shows.
    EXPECT_EQ(page.shownCount(), 2);
    EXPECT_EQ(text("previewKind"), "Texto");
    click("chip_recent");
    EXPECT_EQ(text("previewKind"), "Cor");

    click("chip_files");
    EXPECT_EQ(page.shownCount(), 1);
    const QList<QQuickItem*> files = test::allDrawn(root, "previewFile");
    // The preview draws at most four of the six files, but revealing them passes on all six paths.
    EXPECT_EQ(files.size(), 4);
    click("previewOpen");
    ASSERT_EQ(revealed.size(), 1u);
    EXPECT_EQ(revealed[0].size(), 6);

    click("chip_images");
    EXPECT_EQ(item("clipboardEmpty")->property("title").toString(), "Nada em Imagens");
    EXPECT_TRUE(shows("clipboardPreviewCard"));
    EXPECT_FALSE(shows("clipboardPreview"));
    // The button depends on the whole history and not on what the filter shows, so it stays
    // enabled over an empty list.
    EXPECT_TRUE(item("clipboardClear")->isEnabled());

    click("chip_favorites");
    EXPECT_EQ(text("previewKind"), "Link");
    click("previewOpen");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("https://example.com/a"));
    click("previewPin");
    EXPECT_EQ(item("clipboardEmpty")->property("title").toString(), "Nada em Favoritos");
    // Taking the pin off is saved at once and leaves the item at its old place, index 2, though
    // the favourites no longer show it.
    EXPECT_FALSE(ClipHistory::decode(readFile(folder / "history.json")).items[2].favorite);
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(ClipboardViewsTest, clearingAllTakesTwoPressesWithinThreeSeconds)
{
    store({item("00000000-0000-4000-8000-000000000001", ClipItem::Kind::text, "um")});
    show();
    click("clipboardClear");
    EXPECT_EQ(text("clipboardClearLabel"), "Apagar tudo?");
    // The first press only arms the button. After exactly three seconds it is disarmed again and
    // nothing has been deleted.
    scheduler.advance(3.0);
    EXPECT_FALSE(shows("clipboardClearLabel"));
    EXPECT_EQ(service.history().items.size(), 1u);

    // A second arming is not cut short by the first one's disarm.
    click("clipboardClear");
    scheduler.advance(2.0);
    click("clipboardClear");
    EXPECT_TRUE(service.history().items.empty());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(shows("clipboardPreviewCard"));
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(ClipboardViewsTest, copyMarksItselfForOnePointTwoSecondsAndRowsCanBeDeleted)
{
    store({item("00000000-0000-4000-8000-000000000001", ClipItem::Kind::text, "um"),
           item("00000000-0000-4000-8000-000000000002", ClipItem::Kind::text, "dois")});
    show();
    EXPECT_EQ(pill("previewCopy"), "Copiar");
    click("previewCopy");
    EXPECT_EQ(pill("previewCopy"), "Copiado");
    scheduler.advance(0.6);
    // The second press comes 0.6 s into the mark and does not prolong it: the label is back 1.2 s
    // after the first press, not after the second.
    click("previewCopy");
    scheduler.advance(0.6);
    EXPECT_EQ(pill("previewCopy"), "Copiar");

    // The right button opens the row's menu. It is a popup outside the tab's own tree, found
    // because item() searches from the window's content.
    click("clipRow_00000000-0000-4000-8000-000000000001", Qt::RightButton);
    click("clipRowDelete");
    ASSERT_EQ(service.history().items.size(), 1u);
    EXPECT_EQ(*service.history().items[0].text, "dois");
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(ClipboardViewsTest, theAssistPanelRunsAnswersAndReplaces)
{
    store({item("00000000-0000-4000-8000-000000000001", ClipItem::Kind::text, longText),
           item("00000000-0000-4000-8000-000000000002", ClipItem::Kind::text, "curto")});
    show();
    // Long enough to rephrase, too short to summarise.
    EXPECT_TRUE(shows("quiet_Reformular"));
    EXPECT_FALSE(shows("quiet_Resumir"));
    click("quiet_Reformular");
    EXPECT_TRUE(shows("assistLoading"));
    EXPECT_FALSE(shows("previewNormal"));
    ASSERT_EQ(model.prompts.size(), 1u);
    // The answer is delivered within this call, so the panel can be checked right after it without
    // another wait.
    model.answer(std::string("Um texto reescrito."));
    EXPECT_TRUE(shows("assistAnswer"));
    EXPECT_EQ(text("assistNote"), "Gerado no seu computador; nada sai daqui.");
    click("assistApply");
    EXPECT_TRUE(shows("previewNormal"));
    EXPECT_EQ(*service.history().items[0].text, "Um texto reescrito.");

    // Cancelled, a late answer never shows.
    service.replaceText(service.history().items[0], longText);
    EXPECT_TRUE(test::nextFrame(harness.window()));
    click("quiet_Reformular");
    ASSERT_EQ(page.preview()->assistPhase(), "loading");
    click("assistCancel");
    // The panel was closed before this answer came, so the item keeps its normal preview and its
    // text.
    model.answer(std::string("tarde demais"));
    EXPECT_TRUE(shows("previewNormal"));

    // An empty answer is a failure.
    click("quiet_Reformular");
    model.answer(std::string());
    EXPECT_EQ(item("assistFailure")->property("title").toString(), "Não deu para gerar o texto.");
    click("assistFailedClose");
    EXPECT_TRUE(shows("previewNormal"));

    // Another item leaves a running action.
    click("quiet_Reformular");
    // Choosing the other row closes the panel while its request is still unanswered. That row's
    // text has five characters, too few for rephrasing to be offered.
    click("clipRow_00000000-0000-4000-8000-000000000002");
    EXPECT_TRUE(shows("previewNormal"));
    EXPECT_FALSE(shows("quiet_Reformular"));
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(ClipboardViewsTest, withoutAnOnDeviceModelNoTextActionIsOffered)
{
    model.m_state = TextAssist::ModelState::unsupported;
    store({item("00000000-0000-4000-8000-000000000001", ClipItem::Kind::text, std::string(300, 'x'))});
    show();
    EXPECT_FALSE(shows("quiet_Reformular"));
    EXPECT_FALSE(shows("quiet_Resumir"));
    // Switched off on a system that has one, it shows faint with its hint.
    model.m_state = TextAssist::ModelState::appleIntelligenceOff;
    // The model does not announce a change of state, so the text grows from 300 to 301 characters
    // to make the page look again.
    service.replaceText(service.history().items[0], std::string(301, 'x'));
    EXPECT_TRUE(test::nextFrame(harness.window()));
    auto* button = item("quiet_Resumir");
    ASSERT_TRUE(button);
    EXPECT_DOUBLE_EQ(button->opacity(), 0.4);
    // The faint button can be seen and pressed, but it must open no panel and send the model no
    // prompt.
    click("quiet_Resumir");
    EXPECT_TRUE(shows("previewNormal"));
    EXPECT_TRUE(model.prompts.empty());
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}

TEST_F(ClipboardViewsTest, aLongTextIsPreviewedByItsStartAndCopiedWhole)
{
    const auto bound = std::size_t(ClipPreviewModel::maxShownCharacters);
    // Filler that keeps the cases below the history's cap: with the bound's own characters in
    // front the text is 8 bytes short of it, and with the four-byte character 5 bytes short.
    const std::string rest(Clipboard::maxTextBytes - bound - 8, 'y');
    // The bound counts UTF-16 units, as QString does. A text of exactly that length is shown
    // whole, without an ellipsis. In the second case the character needs two units and only one is
    // left, so it is dropped whole: the preview has one x less than the bound and then the
    // ellipsis.
    const struct {
        const char* what;
        ClipItem::Kind kind;
        std::string text;
        QString shown;
    } cases[] = {
        {"as long as the bound", ClipItem::Kind::text, std::string(bound, 'x'), QString(bound, 'x')},
        {"a character of two halves across the bound", ClipItem::Kind::text,
         std::string(bound - 1, 'x') + "\xF0\x9F\x98\x80" + rest, QString(bound - 1, 'x') + QChar(0x2026)},
        {"a text without a space near the history's cap", ClipItem::Kind::text, std::string(bound, 'x') + rest,
         QString(bound, 'x') + QChar(0x2026)},
        {"a link as long", ClipItem::Kind::url, "https://example.org/" + rest,
         QString::fromStdString("https://example.org/" + rest).left(bound) + QChar(0x2026)},
    };
    // Only the last digit of the id changes, so this form holds for up to nine cases.
    const auto id = [](std::size_t n) { return "00000000-0000-4000-8000-00000000000" + std::to_string(n + 1); };
    std::vector<ClipItem> items;
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        items.push_back(item(id(n).c_str(), cases[n].kind, cases[n].text));
    }
    store(items);
    show();
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const auto& c = cases[n];
        SCOPED_TRACE(c.what);
        page.select(QString::fromStdString(id(n)));
        EXPECT_TRUE(test::nextFrame(harness.window()));
        // By length and end: the texts are too long to print whole.
        const QString shown = page.preview()->text();
        EXPECT_TRUE(shown == c.shown) << shown.size() << " characters ending " << shown.right(8).toStdString();
        // Copying takes the text from the history item and not from the shortened preview, so the
        // full length must arrive, the split character included.
        click("previewCopy");
        const std::string copied = QGuiApplication::clipboard()->text().toStdString();
        EXPECT_TRUE(copied == c.text) << copied.size() << " bytes of " << c.text.size() << " copied";
    }
    EXPECT_EQ(takeWarnings().join("\n").toStdString(), "");
}
