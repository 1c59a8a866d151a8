#pragma once

#include "SkerrowKit/Features/Camera/TeleprompterReader.h"
#include "SkerrowKit/Features/Notes/QuickNoteStore.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace skerrow {

/// The teleprompter under the camera: the script kept in "roteiro.txt" with a delayed save, the editor or the
/// reading, the reading's clock, and the hold that keeps the island open while it reads.
class TeleprompterService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the composition root")
    Q_PROPERTY(QString mode READ modeName NOTIFY modeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    /// The wrapped lines change only when reading starts: a tick moves the position alone.
    Q_PROPERTY(int lineCount READ lineCount NOTIFY linesChanged)
    Q_PROPERTY(double position READ position NOTIFY readerChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY readerChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY readerChanged)
    Q_PROPERTY(bool finished READ finished NOTIFY readerChanged)
    Q_PROPERTY(int level READ level NOTIFY readerChanged)
    Q_PROPERTY(int storedLevel READ storedLevel WRITE setStoredLevel NOTIFY settingsChanged)
    Q_PROPERTY(int storedSize READ storedSize WRITE setStoredSize NOTIFY settingsChanged)

public:
    enum class Mode { idle, editing, reading };

    static constexpr double tickInterval = 1.0 / 30;
    static constexpr double saveDelay = 1;
    static constexpr double releaseDelay = 3;

    struct Context {
        Preferences& defaults;
        QuickNoteStore store;
        Scheduling& scheduler;
        /// The clock of the reading's pace.
        std::function<Date()> now;
        /// The locale of the speed labels.
        std::function<std::string()> locale;
    };

    explicit TeleprompterService(Context context, QObject* parent = nullptr);
    ~TeleprompterService() override;

    /// Called with true when the island must stay open for reading, false when that hold ends.
    std::function<void(bool)> onReadingChange;

    Mode mode() const { return m_mode; }
    const TeleprompterReader& reader() const { return m_reader; }
    bool loaded() const { return m_loaded; }
    const QuickNoteStore& store() const { return m_context.store; }

    QString text() const { return m_text; }
    void setText(const QString& text);

    /// The tile's action: reads the script unless it was read already, then shows the editor. A file that cannot
    /// be read as text leaves the script unread, so nothing is ever written over it.
    Q_INVOKABLE void open();
    Q_INVOKABLE void scheduleSave();
    Q_INVOKABLE void saveNow();
    /// Reads the current text from the top; nothing for a blank script.
    Q_INVOKABLE void start(int level, int sizeRaw);
    /// Pauses, resumes, or starts again from the top when finished.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void faster();
    Q_INVOKABLE void slower();
    Q_INVOKABLE void close(bool toEditor);
    /// Whether the reading used the key (a macOS virtual key code); only while reading.
    bool key(int code);

    /// The editor's summary, "120 palavras · ~48 s", and whether the script holds nothing to read.
    Q_INVOKABLE QString summary(int level) const;
    Q_INVOKABLE bool blank() const;
    Q_INVOKABLE QString speedLabel(int level) const;
    /// One wrapped line, empty outside the script.
    Q_INVOKABLE QString line(int index) const;

    /// The editor's speed and size, kept in "teleprompterSpeed" and "teleprompterSize".
    int storedLevel() const;
    void setStoredLevel(int level);
    int storedSize() const;
    void setStoredSize(int size);
    /// The speed or size was changed elsewhere.
    void preferencesChanged() { emit settingsChanged(); }

signals:
    void modeChanged(skerrow::TeleprompterService::Mode mode);
    void textChanged();
    void readerChanged();
    void linesChanged();
    void settingsChanged();

private:
    QString modeName() const;
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    double position() const { return m_reader.position; }
    int currentIndex() const { return m_reader.currentIndex(); }
    bool reading() const { return m_reader.state == TeleprompterReader::State::reading; }
    bool finished() const { return m_reader.state == TeleprompterReader::State::finished; }
    int level() const { return m_reader.level; }

    void setMode(Mode mode);
    void setReader(TeleprompterReader reader);
    void setHolding(bool holding);
    void syncTimer();
    void scheduleTick();
    void tick();
    static void cancel(CancelAction& action);

    Context m_context;
    Mode m_mode = Mode::idle;
    QString m_text;
    TeleprompterReader m_reader;
    QStringList m_lines;
    bool m_loaded = false;
    bool m_holding = false;
    bool m_ticking = false;
    Date m_last;
    CancelAction m_tick;
    CancelAction m_release;
    CancelAction m_save;
    Liveness m_liveness;
};

}  // namespace skerrow
