#pragma once

#include "SkerrowKit/Features/Notes/NotesMirrorEngine.h"
#include "SkerrowKit/Features/Notes/QuickNoteStore.h"
#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

namespace skerrow {

/// The one-way mirror of the quick note into a note of the notes application (Gnote), over its engine: the note
/// card hands it every saved text and the text it leaves with, the settings switch tells it when it changes, and
/// quitting sends the stored note once more. Without a way to drive that application (`run` empty) it is
/// unavailable, and every call returns at once: nothing is sent, stored or shown.
class NotesMirrorService : public QObject {
    Q_OBJECT

public:
    /// How long quitting waits for the last send.
    static constexpr double quitWait = 3;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> clock;
        QuickNoteStore note;
        /// Writes a text into a note of the notes application and answers later; empty where there is none.
        NotesMirrorEngine::Runner run;
        /// Tells later whether the notes application is installed.
        std::function<void(std::function<void(bool)>)> installed;
    };

    explicit NotesMirrorService(Context context, QObject* parent = nullptr);
    ~NotesMirrorService() override;

    bool available() const { return m_engine != nullptr; }
    /// Whether the notes application is installed, told later; never where the mirror is unavailable.
    void checkInstalled(std::function<void(bool)> done);

    /// A saved note: sent after the typing pause.
    void schedule(const std::string& text);
    /// The note as the card leaves: sent now.
    void flush(const std::string& text);
    /// The switch changed: the error text goes and, when on, the stored note is sent now.
    void optionChanged();
    /// The application quits: with the switch on, the stored note is sent once more, waiting for it at most
    /// `quitWait` seconds. Only once the mirror has been used in this run.
    void sendOnTerminate();

private:
    void start();
    bool enabled() const;

    class Storage;
    Context m_context;
    std::unique_ptr<Storage> m_storage;
    std::unique_ptr<NotesMirrorEngine> m_engine;
    bool m_started = false;
};

}  // namespace skerrow
