#pragma once

#include "Skerrow/Features/Clipboard/ClipboardService.h"
#include "Skerrow/Platform/TextAssistService.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace skerrow {

/// The preview pane of the selected item: its content by kind, the copy pill with its short "Copiado", open or
/// reveal, the pin, and the on-device text actions with their panel (loading, answer, failure), which a change
/// of the item leaves.
class ClipPreviewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the clipboard page")
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY changed)
    // "text", "url", "color", "image" or "file".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(QString kindName READ kindName NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The item's text up to `maxShownCharacters`, then "…": laying out the whole of a long text (a quarter of a
    // megabyte of it without a space takes seconds) would hold the main thread. Copy and open take the whole.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // No swatch colour for a colour text that does not read as one.
    Q_PROPERTY(bool swatchValid READ swatchValid NOTIFY changed)
    Q_PROPERTY(QColor swatch READ swatch NOTIFY changed)
    // The picture's file; empty when the item names none.
    Q_PROPERTY(QUrl imageSource READ imageSource NOTIFY changed)
    // The first four files: {name, symbol}.
    Q_PROPERTY(QVariantList files READ files NOTIFY changed)
    Q_PROPERTY(bool canOpen READ canOpen NOTIFY changed)
    Q_PROPERTY(bool favorite READ favorite NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    // The offered text actions: {action, title, symbol, enabled, hint}.
    Q_PROPERTY(QVariantList assistActions READ assistActions NOTIFY changed)
    // "idle", "loading", "result" or "failed".
    Q_PROPERTY(QString assistPhase READ assistPhase NOTIFY changed)
    Q_PROPERTY(QString assistTitle READ assistTitle NOTIFY changed)
    Q_PROPERTY(QString answer READ answer NOTIFY changed)
    Q_PROPERTY(QString answerNote READ answerNote NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY changed)

public:
    static constexpr qsizetype maxShownCharacters = 16'384;

    struct Context {
        ClipboardService& clipboard;
        TextAssistService& assist;
        Scheduling& scheduler;
        std::function<void(const QUrl&)> openURL;
        std::function<void(const QStringList&)> reveal;
    };

    explicit ClipPreviewModel(Context context, QObject* parent = nullptr);

    /// The selected item, as it is now in the history.
    void show(const std::optional<ClipItem>& item);
    const std::optional<ClipItem>& item() const { return m_item; }

    bool hasItem() const { return m_item.has_value(); }
    QString kind() const;
    QString kindName() const;
    QString title() const;
    QString text() const;
    bool swatchValid() const;
    QColor swatch() const;
    QUrl imageSource() const;
    QVariantList files() const;
    bool canOpen() const;
    bool favorite() const { return m_item && m_item->favorite; }
    bool copied() const { return m_copied; }
    QVariantList assistActions() const;
    QString assistPhase() const;
    QString assistTitle() const;
    QString answer() const;
    QString answerNote() const;
    QString progressText() const;
    QString failureMessage() const;

    Q_INVOKABLE void copy();
    Q_INVOKABLE void open();
    Q_INVOKABLE void togglePin();
    /// An offered action by its raw value ("summarize", "rephrase"); a disabled one does nothing.
    Q_INVOKABLE void runAssist(const QString& action);
    /// "Cancelar" while it runs, "Fechar" after a failure.
    Q_INVOKABLE void cancelAssist();
    /// "Fechar" on an answer.
    Q_INVOKABLE void closeAnswer();
    Q_INVOKABLE void copyAnswer();
    /// "Substituir": the answer becomes the item's text.
    Q_INVOKABLE void applyAnswer();

signals:
    void changed();

private:
    void markCopied();

    ClipboardService& m_clipboard;
    TextAssistService& m_assist;
    Scheduling& m_scheduler;
    std::function<void(const QUrl&)> m_openURL;
    std::function<void(const QStringList&)> m_reveal;
    std::optional<ClipItem> m_item;
    bool m_copied = false;
    Liveness m_alive;
};

}  // namespace skerrow
