/*
 * Drives the settings window from one selection. A click in the sidebar, a search with a single
 * match and a pending request all end in pick(Section), which swaps the page's model before it
 * emits sectionChanged, so QML reads the new pane together with the new title and page file. Pane
 * factories are called when their section is shown, and the query filters the sidebar's groups.
 */
#include "Skerrow/Settings/PreferencesViewModel.h"

#include "Skerrow/Platform/QtText.h"
#include "Skerrow/Settings/PreferenceValue.h"
#include "SkerrowKit/Config/SettingsPreview.h"
#include "SkerrowKit/Support/Localization.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(settingsLog, "com.vardel.brimlet.settings")

}  // namespace

PreferencesViewModel::PreferencesViewModel(SettingsPreferences& preferences, IslandPreviewModel* preview,
                                           QObject* parent)
    : QObject(parent), m_preferences(preferences), m_preview(preview)
{
}

void PreferencesViewModel::setPaneFactory(Section section, PaneFactory factory)
{
    m_factories[section] = std::move(factory);
    // A factory that arrives after its section is already on screen has to build the pane now;
    // others wait until their section is picked.
    if (section == m_selection.section) {
        makePane();
        emit sectionChanged();
    }
}

QString PreferencesViewModel::section() const { return qtext(PreferencesView::rawValue(m_selection.section)); }

QString PreferencesViewModel::pageTitle() const
{
    return QString::fromStdString(PreferencesView::title(m_selection.section));
}

QString PreferencesViewModel::pageSource() const { return pageSource(m_selection.section); }

QString PreferencesViewModel::pageSource(Section section)
{
    QString name = QString::fromStdString(std::string(PreferencesView::rawValue(section)));
    // The raw value doubles as the file name: "agents" would give AgentsPane.qml. It must not be
    // empty, and a new section needs a file named to match.
    name[0] = name[0].toUpper();
    return QStringLiteral("qrc:/Skerrow/Settings/qml/") + name + QStringLiteral("Pane.qml");
}

bool PreferencesViewModel::previewShown() const
{
    return m_preview && SettingsPreview::isShown(PreferencesView::rawValue(m_selection.section));
}

void PreferencesViewModel::setQuery(const QString& query)
{
    if (query == m_query) return;
    m_query = query;
    emit queryChanged();
    if (const auto only = PreferencesView::uniqueMatch(m_query.toStdString())) pick(*only);
}

QVariantList PreferencesViewModel::groups() const
{
    QVariantList groups;
    for (const auto& group : PreferencesView::filteredGroups(m_query.toStdString())) {
        QVariantList sections;
        for (Section section : group.sections) {
            sections.append(QVariantMap{
                {QStringLiteral("id"), qtext(PreferencesView::rawValue(section))},
                {QStringLiteral("title"), QString::fromStdString(PreferencesView::title(section))},
                {QStringLiteral("symbol"), qtext(PreferencesView::symbol(section))},
                {QStringLiteral("tile"), qtext(PreferencesView::tileColor(section))},
            });
        }
        groups.append(QVariantMap{
            {QStringLiteral("heading"), group.heading ? QString::fromStdString(L(*group.heading)) : QString()},
            {QStringLiteral("sections"), sections},
        });
    }
    return groups;
}

void PreferencesViewModel::pick(const QString& section)
{
    if (const auto known = PreferencesView::fromRawValue(section.toStdString())) pick(*known);
}

void PreferencesViewModel::pick(Section section)
{
    const PreferencesView::Selection before = m_selection;
    m_selection.pick(section);
    // The same section keeps its page and the page's state.
    if (section != before.section) makePane();
    // Compares the whole selection, so a change of direction alone is still announced, with the
    // pane kept.
    if (m_selection == before) return;
    emit sectionChanged();
    qCDebug(settingsLog, "section=%s", PreferencesView::rawValue(section).data());
}

void PreferencesViewModel::takePending()
{
    if (!m_pending) return;
    const Section wanted = *m_pending;
    // Cleared before pick(), so a request made by a slot of sectionChanged is kept for the next
    // time.
    m_pending.reset();
    pick(wanted);
}

void PreferencesViewModel::makePane()
{
    // At most two panes are kept: going from A to B to C deletes A when C is made, and B stays as
    // the leaving one. A section without a factory leaves m_pane null.
    if (m_leavingPane) m_leavingPane->deleteLater();
    m_leavingPane = m_pane;
    m_pane = nullptr;
    if (const auto factory = m_factories.find(m_selection.section); factory != m_factories.end()) {
        m_pane = factory->second(this);
    }
}

}  // namespace skerrow
