#pragma once

#include "Skerrow/Features/Clipboard/ClipPreviewModel.h"
#include "Skerrow/Features/Clipboard/ClipRowsModel.h"
#include "Skerrow/Features/Clipboard/ClipboardService.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>

namespace skerrow {

/// What the Clipboard tab shows of the clipboard service, and its actions on it: the invitation while the
/// history is off; else the filter chips, the clear-all button (armed by a first press for 3 s), the rows of the
/// shown items with the selection (the row last pressed while it is shown, else the newest), and the preview.
class ClipboardPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the composition root")
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    // Why this session records less than it should; empty when it records everything.
    Q_PROPERTY(QString limitation READ limitation CONSTANT)
    // {id, title, symbol}, in order.
    Q_PROPERTY(QVariantList filters READ filters CONSTANT)
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(skerrow::ClipRowsModel* rows READ rows CONSTANT)
    Q_PROPERTY(skerrow::ClipPreviewModel* preview READ preview CONSTANT)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY changed)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY changed)
    // "preview", "empty" (the filter lets nothing through) or "none" (no history: the list takes the width).
    Q_PROPERTY(QString previewColumn READ previewColumn NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY changed)
    Q_PROPERTY(bool confirmClear READ confirmClear NOTIFY changed)

public:
    struct Context {
        ClipboardService& clipboard;
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> now;
        ClipPreviewModel::Context preview;
    };

    explicit ClipboardPageModel(Context context, QObject* parent = nullptr);

    /// While the tab cannot be seen, the ages wait for the next showing instead of being told every 30 s.
    Q_INVOKABLE void setShown(bool shown);

    bool enabled() const;
    /// The history was switched on or off elsewhere.
    void preferencesChanged() { emit enabledChanged(); }
    QString limitation() const;
    QVariantList filters() const;
    QString filter() const;
    ClipRowsModel* rows() { return &m_rows; }
    ClipPreviewModel* preview() { return &m_preview; }
    bool hasHistory() const { return !m_clipboard.history().items.empty(); }
    int shownCount() const { return m_rows.rowCount(); }
    QString previewColumn() const;
    QString emptyTitle() const;
    QString emptyMessage() const;
    bool confirmClear() const { return m_confirmClear; }

    /// "Ligar o histórico".
    Q_INVOKABLE void turnOn();
    Q_INVOKABLE void chooseFilter(const QString& id);
    Q_INVOKABLE void select(const QString& id);
    /// The clear-all button: arms it, or when armed empties the history.
    Q_INVOKABLE void pressClear();
    /// "Apagar" of a row's menu.
    Q_INVOKABLE void removeItem(const QString& id);

signals:
    void enabledChanged();
    void changed();

private:
    void rebuild();
    void tick();

    ClipboardService& m_clipboard;
    Preferences& m_preferences;
    Scheduling& m_scheduler;
    std::function<Date()> m_now;
    ClipRowsModel m_rows;
    ClipPreviewModel m_preview;
    std::string m_selectedID;
    bool m_confirmClear = false;
    int m_confirmToken = 0;
    bool m_shown = false;
    CancelAction m_tick;
    Liveness m_alive;
};

}  // namespace skerrow
