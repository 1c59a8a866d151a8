/*
 * Presents the reminders service to a card view: which rows fit, how many are left over, and what
 * to offer when access is missing. Size comes from the view through the two setters, reminders and
 * access from the service, and the getters work out their answer on each read. A change of either
 * kind ends in the one changed signal. Completing a reminder and asking for access are handed to
 * the service.
 */
#include "Skerrow/Home/Cards/RemindersCardModel.h"

#include "Skerrow/Features/Calendar/RemindersService.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Calendar/UpcomingFormat.h"
#include "SkerrowKit/Support/Localization.h"

#include <QVariantMap>

namespace skerrow {
namespace {

// Translates the service's access state into the one Reminders::prompt() takes. A value outside
// the enumerators counts as denied.
ReminderAuthorization authorization(EventAccess access)
{
    switch (access) {
    case EventAccess::notDetermined: return ReminderAuthorization::notDetermined;
    case EventAccess::granted: return ReminderAuthorization::granted;
    case EventAccess::denied: return ReminderAuthorization::denied;
    }
    return ReminderAuthorization::denied;
}

}  // namespace

RemindersCardModel::RemindersCardModel(RemindersService& service, const Preferences& defaults, std::string locale,
                                       QObject* parent)
    : QObject(parent), m_service(service), m_preferences(defaults), m_locale(std::move(locale))
{
    connect(&m_service, &RemindersService::changed, this, &RemindersCardModel::changed);
}

void RemindersCardModel::setWidth(double width)
{
    if (width == m_width) return;
    m_width = width;
    emit changed();
}

void RemindersCardModel::setHeight(double height)
{
    if (height == m_height) return;
    m_height = height;
    emit changed();
}

bool RemindersCardModel::granted() const { return m_service.access() == EventAccess::granted; }

// With access, a card too low for the header over a row and the "+N pendentes" line leaves the header out.
bool RemindersCardModel::showsHeader() const
{
    // With access the heights add up to 106: a card 160 wide and 106 high has the header, one 105
    // high does not. Without access the width plays no part and the height must reach 150.
    return granted() ? m_width >= 160 && m_height >= 32 + 28 + 28 + 18 : m_height >= 150;
}

// Taken from the sections as a whole, not cut down by rowLimit(); without access it is 0.
int RemindersCardModel::count() const { return granted() ? m_service.sections().count() : 0; }

int RemindersCardModel::rowLimit() const
{
    if (narrow()) return 1;
    // The "+N pendentes" line: a caption line and its top padding.
    return Reminders::rowLimit(m_height, showsHeader() ? 28 : 0, 18, 28, 32);
}

QVariantList RemindersCardModel::rows() const
{
    QVariantList rows;
    if (!granted()) return rows;
    const Calendar calendar = Calendar::current();
    for (const ReminderRow& row : Reminders::cardContent(m_service.sections(), rowLimit()).rows) {
        const ReminderItem& item = row.item;
        // Both tests are needed: due may be empty and is dereferenced below, and a reminder with a
        // day but no hour gets an empty time.
        const bool timed = item.hasTime && item.due;
        rows.append(QVariantMap{
            {"id", qtext(item.id)},
            {"title", qtext(item.title)},
            {"overdue", row.isOverdue},
            {"leaving", m_service.leaving().contains(item.id)},
            {"time", timed ? qtext(UpcomingFormat::time(*item.due, calendar, m_locale)) : QString()},
        });
    }
    return rows;
}

QString RemindersCardModel::hiddenText() const
{
    if (!granted()) return {};
    // The same call with the same limit as in rows(), so the number hidden matches the rows shown.
    const int hidden = Reminders::cardContent(m_service.sections(), rowLimit()).hidden;
    return hidden > 0 ? qtext(L("+%lld pendentes", hidden)) : QString();
}

QString RemindersCardModel::completeError() const { return qtext(m_service.completeError().value_or("")); }

QString RemindersCardModel::explanation() const
{
    return qtext(L(m_width >= 200 ? "Mostra só os lembretes das listas que você escolher. Fica no seu computador."
                                  : "Só as listas que você escolher. Fica no computador."));
}

// Empty when there is nothing to offer. promptHelp() and askAgain() compare against these exact
// strings, so a renamed one must change there too.
QString RemindersCardModel::prompt() const
{
    const auto offered = Reminders::prompt(authorization(m_service.access()), Reminders::isWanted(m_preferences));
    if (!offered) return {};
    return *offered == RemindersPrompt::requestAccess ? QStringLiteral("requestAccess")
                                                      : QStringLiteral("openSettings");
}

QString RemindersCardModel::promptHelp() const
{
    // Any prompt other than "openSettings", the empty one included, gets the wording for asking
    // access.
    return qtext(L(prompt() == QLatin1String("openSettings") ? "Abre os Ajustes para permitir Lembretes"
                                                             : "Permitir acesso aos Lembretes"));
}

QString RemindersCardModel::title() const { return qtext(L("Lembretes")); }
QString RemindersCardModel::emptyText() const { return qtext(L("Nada pendente")); }
QString RemindersCardModel::doneTitle() const { return qtext(L("Marcar como feito")); }
QString RemindersCardModel::allowTitle() const { return qtext(L("Permitir acesso aos Lembretes")); }
QString RemindersCardModel::allowHint() const { return qtext(L("Só no seu computador.")); }
QString RemindersCardModel::promptTitle() const { return qtext(L("Permitir Lembretes")); }

void RemindersCardModel::complete(const QString& id)
{
    // The view knows only the id, so the item is looked up again in the current lists. An id that
    // has left them in the meantime does nothing.
    const std::string wanted = id.toStdString();
    const ReminderSections& sections = m_service.sections();
    for (const auto* list : {&sections.overdue, &sections.today, &sections.undated}) {
        for (const ReminderItem& item : *list) {
            // Returning at the first match also means the loops do not touch the lists again after
            // the service has acted.
            if (item.id == wanted) return m_service.complete(item, leavingDelay);
        }
    }
}

void RemindersCardModel::allow() { m_service.allow(); }

void RemindersCardModel::askAgain()
{
    // Worked out anew at the click, so the action follows the access as it is now; an empty prompt
    // does nothing.
    const QString offered = prompt();
    if (offered == QLatin1String("requestAccess")) m_service.requestAccess();
    else if (offered == QLatin1String("openSettings")) m_service.openSettings();
}

}  // namespace skerrow
