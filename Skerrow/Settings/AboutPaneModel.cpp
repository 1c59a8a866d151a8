/*
 * Answers the page's texts and links from the context it was made with and from the addresses the
 * build names, and runs the page's few actions. Texts and links are worked out at each read; the
 * state kept is the copied flag with its pending reset, and the address that last failed to open.
 * Both kinds of opening end in `open`, whose answer comes back through a callback and may set that
 * address. The two setters signal only on a real change.
 */
#include "Skerrow/Settings/AboutPaneModel.h"

#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Settings/DiagnosticsCopy.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Config/Support.h"
#include "SkerrowKit/Support/Localization.h"

#include <QFileInfo>
#include <QVariantMap>

namespace skerrow {

AboutPaneModel::AboutPaneModel(Context context, QObject* parent) : QObject(parent), m_context(std::move(context)) {}

AboutPaneModel::~AboutPaneModel()
{
    // The reset is empty until the first copy, so it is tested before it is called.
    if (m_cancelReset) m_cancelReset();
}

QString AboutPaneModel::name() const
{
    const std::string& id = m_context.appID;
    // The length test comes first: for an id of 3 characters `size() - 4` would wrap round to a
    // huge position and `compare` would throw.
    const bool development = id.size() >= 4 && id.compare(id.size() - 4, 4, ".dev") == 0;
    return QString::fromStdString(L(development ? "Brimlet Dev" : "Brimlet"));
}

QString AboutPaneModel::versionLine() const
{
    return QString::fromStdString(L("Versão %@ · Linux", DiagnosticsCollector::appVersion()));
}

QString AboutPaneModel::updatesHelp() const
{
    if (const auto website = Support::websiteDomain()) {
        return QString::fromStdString(L("Esta cópia não tem atualização automática. Baixe a versão nova em") + " " +
                                      *website + ".");
    }
    return QString::fromStdString(
        L("Esta cópia não tem atualização automática: instale a versão nova do mesmo jeito que instalou esta."));
}

QString AboutPaneModel::diagnosticsHelp() const
{
    return QString::fromStdString(L(
        "Versão, sistema, módulos ligados e o custo deles. Só copia para a área de transferência; nada é enviado. Sem "
        "tokens, mensagens, agenda nem a sua pasta pessoal."));
}

QVariantList AboutPaneModel::links() const
{
    QVariantList links;
    const auto add = [&links](const char* title, const QString& url, const QString& shown) {
        links.append(QVariantMap{{QStringLiteral("title"), QString::fromStdString(L(title))},
                                 {QStringLiteral("url"), url},
                                 {QStringLiteral("shown"), shown}});
    };
    const auto addWeb = [&add](const char* title, const std::optional<std::string>& address) {
        if (address) add(title, QString::fromStdString(*address), QString::fromStdString(*address));
    };
    const auto addDocument = [&](const char* title, std::string_view name) {
        if (const auto path = m_context.document(name)) {
            const QString file = QString::fromStdString(*path);
            add(title, QUrl::fromLocalFile(file).toString(), file);
        }
    };
    addWeb("Site", Support::sourceURL());
    addDocument("Leia-me", "README.md");
    addDocument("Privacidade", "PRIVACY.md");
    addWeb("Relatar problema", Support::issuesURL());
    return links;
}

bool AboutPaneModel::offersCoffee() const { return Support::coffeeURL().has_value(); }

void AboutPaneModel::copyDiagnostics()
{
    copyDiagnosticsReport(m_context.defaults, m_context.islandState(), m_context.renderer, m_context.home);
    // A second copy starts the time again. With copies at 0 s and 1.5 s, the first reset would
    // otherwise clear the flag at 2 s instead of 3.5 s.
    if (m_cancelReset) m_cancelReset();
    setCopied(true);
    m_cancelReset = m_context.scheduler.schedule(copiedSeconds, m_alive.guard([this] { setCopied(false); }));
}

void AboutPaneModel::showOnboarding() { emit m_context.notifications.showOnboarding(); }

QString AboutPaneModel::coffeeAddress() const { return QString::fromStdString(Support::coffeeURL().value_or("")); }

void AboutPaneModel::openCoffee()
{
    // Without this test an empty address would reach `open`, since `coffeeAddress` falls back to
    // "".
    if (offersCoffee()) open(coffeeAddress());
}

void AboutPaneModel::openLink(const QString& address)
{
    // The list is built anew, so the address is held against what is offered at this moment. The
    // donation address is not in it, which is why `openCoffee` calls `open` itself.
    for (const QVariant& link : links()) {
        if (link.toMap().value(QStringLiteral("url")).toString() == address) return open(address);
    }
}

void AboutPaneModel::open(const QString& address)
{
    // Cleared first so that the same address failing twice signals twice; `setUnopened` ignores an
    // equal value.
    setUnopened({});
    const std::function<void()> unopened = m_alive.guard([this, address] { setUnopened(address); });
    // The answer may come late, so this lambda holds the guarded callback and not `this`.
    m_context.openURL(QUrl(address), [unopened](bool opened) {
        if (!opened) unopened();
    });
}

void AboutPaneModel::setUnopened(const QString& address)
{
    if (m_unopened == address) return;
    m_unopened = address;
    emit unopenedChanged();
}

QString AboutPaneModel::unopenedText() const
{
    if (m_unopened.isEmpty()) return {};
    const QUrl url(m_unopened);
    // A web address is shown whole; a file gets its name and its absolute path, so the user can
    // find it by hand.
    if (!url.isLocalFile()) return qtext(L("Nenhum programa deste computador abriu %@.", m_unopened.toStdString()));
    const QFileInfo file(url.toLocalFile());
    return qtext(L("Nenhum programa deste computador abriu o %@. O arquivo está em %@.", file.fileName().toStdString(),
                   file.absoluteFilePath().toStdString()));
}

void AboutPaneModel::setCopied(bool copied)
{
    if (m_copied == copied) return;
    m_copied = copied;
    emit copiedChanged(copied);
}

}  // namespace skerrow
