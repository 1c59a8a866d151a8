#pragma once

#include "Skerrow/Platform/TerminalApps.h"
#include "SkerrowKit/Features/Usage/RateLimits.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

class CodexUsageService;
class PlanUsageService;
class Preferences;
class UsageService;

/// What the open island's Usage tab shows of the three usage sources and the status line: the rings, the plan
/// rows or the local cards, the provider card and the footer, all worked out again at each change of a source
/// and at each 30-second tick of the page. While the page is not on screen nothing is worked out.
class UsagePageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the composition root")
    // "rings", "loading", "empty" or "local".
    Q_PROPERTY(QString area READ area NOTIFY changed)
    // The two rings: title, figure, hasFill, fill (0 to 1), over, renewal ("" for none), label.
    Q_PROPERTY(QVariantList rings READ rings NOTIFY changed)
    // The plan's further windows: id, heading, stars, starsShown, limit, limitText, renewal, fraction, fill
    // ("text2", "danger", "warning" or "accent").
    Q_PROPERTY(QVariantList planRows READ planRows NOTIFY changed)
    // The provider card's lines: id, name, colour ("accent2", "success" or "info"), hasPercent, stars,
    // starsShown, atLimit, value, fraction, label.
    Q_PROPERTY(QVariantList providerRows READ providerRows NOTIFY changed)
    // The usage stars of the season looks show.
    Q_PROPERTY(bool starsShown READ starsShown NOTIFY changed)
    Q_PROPERTY(bool footnoteShown READ footnoteShown NOTIFY changed)
    // The two local cards: title, body ("figure", "loading", "noData" or "idle"), figure, output, caption, text.
    Q_PROPERTY(QVariantList localCards READ localCards NOTIFY changed)
    // "", "openTerminal" or "showPlan", and its button's title.
    Q_PROPERTY(QString emptyAction READ emptyAction NOTIFY changed)
    Q_PROPERTY(QString emptyActionTitle READ emptyActionTitle NOTIFY changed)
    // "none", "expired", "local" or "plan", its text and whether the text is in the quietest colour.
    Q_PROPERTY(QString footer READ footer NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
    Q_PROPERTY(bool footerQuiet READ footerQuiet NOTIFY changed)
    // The page's fixed words, by name.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // A page shows the model on the open island; the page's 30-second tick runs only then.
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    struct Context {
        UsageService& usage;
        PlanUsageService& plan;
        CodexUsageService& codex;
        Preferences& defaults;
        std::function<Date()> now;
        std::function<Calendar()> calendar;
        /// Where "Abrir terminal" looks for a terminal, and the folder it opens in.
        TerminalApps terminals;
        std::string home;
        std::function<void()> openPreferences;
    };

    explicit UsagePageModel(Context context, QObject* parent = nullptr);

    /// The rate limits of Claude Code's status line, as the sessions service publishes them.
    void setStatusLine(const std::optional<RateLimits>& limits);
    /// A preference the page reads changed.
    void preferencesChanged() { recompute(); }

    QString area() const { return m_area; }
    QVariantList rings() const { return m_rings; }
    QVariantList planRows() const { return m_planRows; }
    QVariantList providerRows() const { return m_providerRows; }
    bool starsShown() const { return m_starsShown; }
    bool footnoteShown() const { return m_footnoteShown; }
    QVariantList localCards() const { return m_localCards; }
    QString emptyAction() const { return m_emptyAction; }
    QString emptyActionTitle() const;
    QString footer() const { return m_footer; }
    QString footerText() const { return m_footerText; }
    bool footerQuiet() const { return m_footerQuiet; }
    QVariantMap texts() const;
    /// A page shows the model on the open island: only then is anything worked out.
    bool isActive() const { return m_open && m_viewers > 0; }
    /// The island opened or closed; a page kept while it is closed is not seen.
    void setOpen(bool open);

    /// A page came on screen: a local scan unless one is recent, the Codex usage read at once, and the
    /// terminal's failure forgotten.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();
    /// The page's 30-second tick: a new time for every text, and the Codex usage read unless recent.
    Q_INVOKABLE void tick();
    /// The empty state's button.
    Q_INVOKABLE void triggerEmptyAction();
    /// "Abrir terminal": false, and the footer says so, when no terminal starts.
    Q_INVOKABLE bool openTerminal();
    /// "Ver a % do plano": switches plan usage on and asks for it.
    Q_INVOKABLE void showPlan();
    /// The refresh button: the plan service asks again, when it may.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openPreferences();

signals:
    void changed();
    void activeChanged();

private:
    void enter();
    void recompute();

    Context m_context;
    std::optional<RateLimits> m_statusLine;
    // Pages on screen: a page entering may come before the one leaving has gone.
    int m_viewers = 0;
    bool m_open = true;
    bool m_openTerminalFailed = false;
    Date m_now;
    QString m_area = QStringLiteral("empty");
    QVariantList m_rings;
    QVariantList m_planRows;
    QVariantList m_providerRows;
    bool m_starsShown = false;
    bool m_footnoteShown = false;
    QVariantList m_localCards;
    QString m_emptyAction;
    QString m_footer = QStringLiteral("none");
    QString m_footerText;
    bool m_footerQuiet = true;
    std::string m_logged;
};

}  // namespace skerrow
