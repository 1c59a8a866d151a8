/*
 * Edits a set of application identifiers that lives as one text in the preferences; no copy is
 * kept here. Rows, removals and additions each decode the stored text afresh, and an edit writes
 * the whole set back under the same key. The store's change signal then makes the view read the
 * rows again. A pick runs through the chooser, then the check that turns a desktop file into an
 * identifier, then the insertion.
 */
#include "Skerrow/Settings/AppIdentifierList.h"

#include "Skerrow/Platform/PreferencesStore.h"
#include "SkerrowKit/Island/ConcealSettings.h"

#include <QPointer>

#include <filesystem>

namespace skerrow {

AppIdentifierList::AppIdentifierList(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    connect(&m_context.store, &PreferencesStore::changed, this, [this](const QStringList& keys) {
        // The store reports changes of other keys too, so only a change that names this list's key
        // refreshes the rows.
        if (keys.contains(QString::fromUtf8(m_context.key.data(), qsizetype(m_context.key.size())))) emit rowsChanged();
    });
}

std::string AppIdentifierList::stored() const
{
    return m_context.store.preferences().string(m_context.key).value_or(std::string(m_context.missing));
}

QVariantList AppIdentifierList::rows() const
{
    QVariantList rows;
    // The set is sorted already, as the stored text is.
    for (const std::string& identifier : ConcealSettings::decode(stored())) {
        rows.append(QVariantMap{{"id", QString::fromStdString(identifier)}, {"name", nameOf(identifier)}});
    }
    return rows;
}

QString AppIdentifierList::nameOf(const std::string& identifier) const
{
    if (const auto entry = m_context.applications.find(identifier)) {
        if (const auto name = m_context.applications.name(*entry)) {
            return QString::fromStdString(*name).remove(QStringLiteral(".app"));
        }
    }
    return QString::fromStdString(identifier);
}

void AppIdentifierList::remove(const QString& identifier)
{
    // With nothing stored this starts from the default set: if that is "a,b", removing "a" stores
    // only "b", and the default no longer applies.
    std::set<std::string> identifiers = ConcealSettings::decode(stored());
    identifiers.erase(identifier.toStdString());
    m_context.store.preferences().set(m_context.key, ConcealSettings::encode(identifiers));
}

std::optional<std::string> AppIdentifierList::identifier(const std::string& desktopFile) const
{
    if (!m_context.applications.isInstalledApp(desktopFile)) return std::nullopt;
    std::optional<std::string> id;
    if (m_context.naming == Naming::windowClass) id = m_context.applications.windowClass(desktopFile);
    // Also the fallback when an entry has no window class: "/x/org.demo.desktop" gives "org.demo".
    if (!id) id = std::filesystem::path(desktopFile).stem().string();
    // The stored list is split at commas: such an identifier could not be kept whole.
    if (id->empty() || id->find(',') != std::string::npos) return std::nullopt;
    return id;
}

void AppIdentifierList::add(const std::string& identifier)
{
    std::set<std::string> identifiers = ConcealSettings::decode(stored());
    // An identifier already in the set causes no write.
    if (!identifiers.insert(identifier).second) return;
    m_context.store.preferences().set(m_context.key, ConcealSettings::encode(identifiers));
}

void AppIdentifierList::choose()
{
    if (!m_context.choose) return;
    // The chooser may answer after this list is gone; the guarded pointer is null by then and the
    // answer is dropped.
    QPointer<AppIdentifierList> self(this);
    m_context.choose([self](std::optional<std::string> path) {
        if (!self || !path) return;
        if (const auto identifier = self->identifier(*path)) self->add(*identifier);
    });
}

}  // namespace skerrow
