#pragma once

#include "Skerrow/Platform/OnDeviceModel.h"
#include "SkerrowKit/Features/Assistant/AskIsland.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// The ask panel's state: the question as typed, its local answer recomputed on every change, and a model
/// answer streamed in when the user asks. One for the life of the process; closing the panel abandons an
/// unfinished answer and keeps a finished one.
class AskIslandService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString question READ questionText WRITE setQuestionText NOTIFY questionChanged)
    Q_PROPERTY(bool useClipboard READ useClipboard WRITE setUseClipboard NOTIFY useClipboardChanged)
    /// "empty", "loading", "streaming", "answer" or "failed".
    Q_PROPERTY(QString phase READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(QString answer READ answerText NOTIFY phaseChanged)
    Q_PROPERTY(QString failure READ failureText NOTIFY phaseChanged)
    /// The local answer shown in place of the model's: {kind, display} or {kind, failure}; null for none.
    Q_PROPERTY(QVariant quick READ quickValue NOTIFY quickChanged)
    /// Whether questions go to the model; without one the panel only calculates.
    Q_PROPERTY(bool assistant READ assistant NOTIFY assistantChanged)
    /// The model runs on this computer; else on a server elsewhere the user agreed to.
    Q_PROPERTY(bool modelHere READ modelHere NOTIFY assistantChanged)
    Q_PROPERTY(bool canAsk READ canAsk NOTIFY stateChanged)
    Q_PROPERTY(bool canCopy READ canCopy NOTIFY stateChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY stateChanged)

public:
    struct Context {
        OnDeviceModel& model;
        /// The copied plain text, or nothing; never a copy marked concealed or transient.
        std::function<std::optional<std::string>()> readClipboard;
        /// Replaces what the clipboard holds.
        std::function<void(const std::string&)> writeClipboard;
        /// The locale numbers are read and written in.
        std::function<std::string()> locale;
    };

    explicit AskIslandService(Context context, QObject* parent = nullptr);
    ~AskIslandService() override;

    const AskIsland::Phase& phaseValue() const { return m_phase; }
    const std::optional<QuickCalc::Outcome>& quickOutcome() const { return m_quick; }
    const std::string& question() const { return m_question; }
    void setQuestion(std::string question);
    bool useClipboard() const { return m_useClipboard; }
    void setUseClipboard(bool on);
    bool assistant() const { return m_model.isAvailable(); }
    bool modelHere() const { return m_model.runsHere(); }
    bool canAsk() const { return AskIsland::canAsk(m_question, m_phase); }
    bool canCopy() const { return AskIsland::copyable(m_phase, m_quick).has_value(); }
    bool canClear() const { return AskIsland::canClear(m_phase, m_question); }

    /// Sends the question to the model when that is allowed; a local answer, an empty question or an answer on its
    /// way sends nothing.
    Q_INVOKABLE void ask();
    /// The copied text a question would carry: {count, cut}, or null when the switch is off or there is none.
    Q_INVOKABLE QVariant clipboardContext() const;
    Q_INVOKABLE void copy();
    Q_INVOKABLE void clear();
    /// The panel closed: an unfinished answer is dropped and the clipboard switch goes off.
    void dismiss();
    /// The empty look of the settings preview.
    void applyPhoto();

signals:
    void questionChanged();
    void useClipboardChanged();
    void phaseChanged();
    void quickChanged();
    /// What the buttons may do changed.
    void stateChanged();
    /// The model came or went.
    void assistantChanged();

private:
    QString questionText() const;
    void setQuestionText(const QString& text) { setQuestion(text.toStdString()); }
    QString phaseName() const;
    QString answerText() const;
    QString failureText() const;
    QVariant quickValue() const;
    std::optional<std::string> clipboardText() const;
    void apply(const AskIsland::Event& event);
    void setPhase(AskIsland::Phase phase);
    void cancel();

    OnDeviceModel& m_model;
    std::function<std::optional<std::string>()> m_readClipboard;
    std::function<void(const std::string&)> m_writeClipboard;
    std::function<std::string()> m_locale;
    AskIsland::Phase m_phase;
    std::string m_question;
    std::optional<QuickCalc::Outcome> m_quick;
    bool m_useClipboard = false;
    OnDeviceModel::Cancel m_cancel;
    std::uint64_t m_run = 0;
};

}  // namespace skerrow
