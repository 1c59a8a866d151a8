#pragma once

#include "Skerrow/Island/IslandPreviewModel.h"
#include "SkerrowKit/Config/PreferencesSection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>

namespace skerrow {

class SettingsPreferences;

/// The settings window's state, for its view: the chosen section and the direction it came from, the search and
/// the sidebar it filters, a section another part of the program asked for, and the model of the page shown,
/// made anew at every change of section.
class PreferencesViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    Q_PROPERTY(QString section READ section NOTIFY sectionChanged)
    Q_PROPERTY(bool forward READ forward NOTIFY sectionChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY sectionChanged)
    Q_PROPERTY(bool previewShown READ previewShown NOTIFY sectionChanged)
    Q_PROPERTY(QObject* pane READ pane NOTIFY sectionChanged)
    /// The QML file of the section's page.
    Q_PROPERTY(QString pageSource READ pageSource NOTIFY sectionChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY queryChanged)
    Q_PROPERTY(skerrow::SettingsPreferences* preferences READ preferences CONSTANT)
    Q_PROPERTY(skerrow::IslandPreviewModel* preview READ preview CONSTANT)

public:
    using Section = PreferencesView::Section;
    /// Makes the model of a section's page, owned by `parent`.
    using PaneFactory = std::function<QObject*(QObject* parent)>;

    /// `preview` is the island preview's model, shown above three of the pages; may be null.
    PreferencesViewModel(SettingsPreferences& preferences, IslandPreviewModel* preview, QObject* parent = nullptr);

    /// The pages that have a model of their own.
    void setPaneFactory(Section section, PaneFactory factory);

    Section currentSection() const { return m_selection.section; }
    QString section() const;
    bool forward() const { return m_selection.forward; }
    QString pageTitle() const;
    bool previewShown() const;
    QObject* pane() const { return m_pane; }
    QString pageSource() const;
    QString query() const { return m_query; }
    /// Each changed text looks for its one section; an unchanged one does nothing.
    void setQuery(const QString& query);
    /// The sidebar as the search leaves it: [{heading, sections: [{id, title, symbol, tile}]}].
    QVariantList groups() const;
    SettingsPreferences* preferences() const { return &m_preferences; }
    IslandPreviewModel* preview() const { return m_preview; }

    /// Every change of section goes through here, also from the sidebar.
    Q_INVOKABLE void pick(const QString& section);
    void pick(Section section);
    /// The page file of a section, in this module.
    static QString pageSource(Section section);

    /// A section wanted the next time the window can show it.
    void request(Section section) { m_pending = section; }
    /// Shows the wanted section, once; nothing when none is wanted.
    void takePending();
    /// A wish not taken while the window was shown never acts later.
    void dropPending() { m_pending.reset(); }
    std::optional<Section> pending() const { return m_pending; }

signals:
    void sectionChanged();
    void queryChanged();

private:
    void makePane();

    SettingsPreferences& m_preferences;
    IslandPreviewModel* m_preview;
    std::map<Section, PaneFactory> m_factories;
    PreferencesView::Selection m_selection;
    QString m_query;
    std::optional<Section> m_pending;
    /// The page's model, and the one before it, which its page still shows while it fades out.
    QPointer<QObject> m_pane;
    QPointer<QObject> m_leavingPane;
};

}  // namespace skerrow
