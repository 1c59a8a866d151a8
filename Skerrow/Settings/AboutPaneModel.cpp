#include "Skerrow/Settings/AboutPaneModel.h"

#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Settings/DiagnosticsCopy.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Config/Support.h"
#include "SkerrowKit/Support/Localization.h"

#include <QVariantMap>

namespace skerrow {

AboutPaneModel::AboutPaneModel(Context context, QObject* parent) : QObject(parent), m_context(std::move(context)) {}

AboutPaneModel::~AboutPaneModel()
{
    if (m_cancelReset) m_cancelReset();
}

QString AboutPaneModel::name() const
{
    const std::string& id = m_context.appID;
    const bool development = id.size() >= 4 && id.compare(id.size() - 4, 4, ".dev") == 0;
    return QString::fromStdString(L(development ? "Brimlet Dev" : "Brimlet"));
}

QString AboutPaneModel::versionLine() const
{
    return QString::fromStdString(L("Versão %@ · Linux", DiagnosticsCollector::appVersion()));
}

QString AboutPaneModel::updatesHelp() const
{
    return QString::fromStdString(L("Esta cópia não tem atualização automática. Baixe a versão nova em") + " " +
                                  Support::websiteDomain() + ".");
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
    for (const auto& [title, url] :
         {std::pair{"Site", Support::sourceURL()}, std::pair{"Privacidade", Support::privacyURL()},
          std::pair{"Relatar problema", Support::issuesURL()}}) {
        links.append(QVariantMap{{QStringLiteral("title"), QString::fromStdString(L(title))},
                                 {QStringLiteral("url"), QString::fromStdString(url)}});
    }
    return links;
}

void AboutPaneModel::copyDiagnostics()
{
    copyDiagnosticsReport(m_context.defaults, m_context.islandState(), m_context.home);
    if (m_cancelReset) m_cancelReset();
    setCopied(true);
    m_cancelReset = m_context.scheduler.schedule(copiedSeconds, m_alive.guard([this] { setCopied(false); }));
}

void AboutPaneModel::showOnboarding() { emit m_context.notifications.showOnboarding(); }

void AboutPaneModel::openCoffee() { m_context.openURL(QUrl(QString::fromStdString(Support::coffeeURL()))); }

void AboutPaneModel::openLink(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        return;
    }
    m_context.openURL(url);
}

void AboutPaneModel::setCopied(bool copied)
{
    if (m_copied == copied) return;
    m_copied = copied;
    emit copiedChanged(copied);
}

}  // namespace skerrow
