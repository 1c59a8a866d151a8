/*
 * Runs a teleprompter as a state machine: a mode (idle, editing, reading), a reader value with the
 * wrapped lines, position and speed, and a hold flag passed on through onReadingChange. open()
 * loads the script into m_text, start() builds a reader from that text, and tick() then advances
 * it while its state is reading. Controls change a copy of the reader and hand it to setReader(),
 * which signals real changes only. Whatever can start or stop the motion then calls syncTimer() to
 * bring the clock and the hold into line.
 */
#include "Skerrow/Features/Camera/TeleprompterService.h"

#include "SkerrowKit/Features/Camera/TeleprompterScript.h"
#include "SkerrowKit/Features/Camera/TeleprompterSettings.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <cmath>

namespace skerrow {

namespace {

// macOS virtual key codes, as the island hands them on.
constexpr int spaceKey = 49;
constexpr int escapeKey = 53;
constexpr int leftKey = 123;
constexpr int rightKey = 124;
constexpr int downKey = 125;
constexpr int upKey = 126;

}  // namespace

TeleprompterService::TeleprompterService(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_reader("", TeleprompterSize::normal, 3), m_last(m_context.now())
{
}

TeleprompterService::~TeleprompterService()
{
    cancel(m_tick);
    cancel(m_release);
    cancel(m_save);
}

// Clears the handle too, so a second cancel does nothing and a test such as !m_release in
// syncTimer() tells whether a callback is still pending.
void TeleprompterService::cancel(CancelAction& action)
{
    if (action) action();
    action = nullptr;
}

void TeleprompterService::setText(const QString& text)
{
    // An equal text emits nothing, so an editor bound both ways does not get its own change echoed
    // back.
    if (text == m_text) return;
    m_text = text;
    emit textChanged();
}

void TeleprompterService::open()
{
    if (!m_loaded) {
        if (auto stored = m_context.store.load()) {
            setText(QString::fromStdString(*stored));
            // Set only after a successful read; until then saveNow() writes nothing and the next
            // open() tries the file again.
            m_loaded = true;
        }
    }
    setMode(Mode::editing);
}

void TeleprompterService::scheduleSave()
{
    // Each call restarts the one-second wait: edits at 0 s and 0.6 s lead to one save at about 1.6
    // s.
    cancel(m_save);
    m_save = m_context.scheduler.schedule(saveDelay, m_liveness.guard([this] {
        // The callback has already fired, so its handle is dropped before saveNow() can cancel it.
        m_save = nullptr;
        saveNow();
    }));
}

void TeleprompterService::saveNow()
{
    cancel(m_save);
    // Only over a file that was read: an unreadable script stays as it is.
    if (m_loaded) m_context.store.save(m_text.toStdString());
}

void TeleprompterService::start(int level, int sizeRaw)
{
    saveNow();
    // A raw value that does not map to large reads at the normal size.
    const TeleprompterSize size = TeleprompterSizes::fromRawValue(sizeRaw) == TeleprompterSize::large
                                      ? TeleprompterSize::large
                                      : TeleprompterSize::normal;
    TeleprompterReader reader(m_text.toStdString(), size, level);
    // An empty reader leaves mode, reader and hold as they were, though the save above has already
    // run.
    if (reader.isEmpty()) return;
    reader.play();
    setReader(std::move(reader));
    // Comes after setReader(), so a listener to modeChanged already finds the new lines, and
    // before syncTimer(), which holds the island only in reading mode.
    setMode(Mode::reading);
    setHolding(true);
    syncTimer();
}

void TeleprompterService::toggle()
{
    TeleprompterReader reader = m_reader;
    reader.toggle();
    setReader(std::move(reader));
    syncTimer();
}

void TeleprompterService::faster()
{
    TeleprompterReader reader = m_reader;
    reader.faster();
    setReader(std::move(reader));
}

void TeleprompterService::slower()
{
    TeleprompterReader reader = m_reader;
    reader.slower();
    setReader(std::move(reader));
}

void TeleprompterService::close(bool toEditor)
{
    cancel(m_tick);
    // syncTimer() takes a set flag to mean that ticks are running, so leaving it set here would
    // keep the next start() from scheduling any.
    m_ticking = false;
    cancel(m_release);
    if (m_mode == Mode::editing) saveNow();
    // Only a reading returns to the editor; close(true) from the editor itself goes to idle.
    setMode(toEditor && m_mode == Mode::reading ? Mode::editing : Mode::idle);
    setHolding(false);
}

bool TeleprompterService::key(int code)
{
    if (m_mode != Mode::reading) return false;
    switch (code) {
    case spaceKey: toggle(); return true;
    case escapeKey: close(true); return true;
    case leftKey:
    case downKey: slower(); return true;
    case rightKey:
    case upKey: faster(); return true;
    default: return false;
    }
}

QString TeleprompterService::summary(int level) const
{
    const std::string text = m_text.toStdString();
    const int seconds = TeleprompterScript::estimatedSeconds(text, level);
    // From 60 s on the time is rounded to whole minutes: 59 gives "~59 s", 89 gives "~1 min" and
    // 90 gives "~2 min".
    const std::string time = seconds > 59 ? L("~%lld min", static_cast<long long>(std::round(seconds / 60.0)))
                                          : L("~%lld s", static_cast<long long>(seconds));
    return QString::fromStdString(TeleprompterScript::wordsLabel(TeleprompterScript::totalWords(text)) + " · " + time);
}

bool TeleprompterService::blank() const { return TextUnits::trimmed(m_text.toStdString()).empty(); }

QString TeleprompterService::speedLabel(int level) const
{
    return QString::fromStdString(TeleprompterSettings::label(level, m_context.locale()));
}

int TeleprompterService::storedLevel() const
{
    return static_cast<int>(m_context.defaults.number(TeleprompterSettings::speedKey).value_or(3));
}

void TeleprompterService::setStoredLevel(int level)
{
    // Compares with the value in effect, so choosing 3 while nothing is stored writes nothing and
    // emits nothing.
    if (level == storedLevel()) return;
    m_context.defaults.set(TeleprompterSettings::speedKey, level);
    emit settingsChanged();
}

int TeleprompterService::storedSize() const
{
    return static_cast<int>(m_context.defaults.number(TeleprompterSettings::sizeKey).value_or(0));
}

void TeleprompterService::setStoredSize(int size)
{
    if (size == storedSize()) return;
    m_context.defaults.set(TeleprompterSettings::sizeKey, size);
    emit settingsChanged();
}

QString TeleprompterService::line(int index) const
{
    return index >= 0 && index < m_lines.size() ? m_lines[index] : QString();
}

QString TeleprompterService::modeName() const
{
    switch (m_mode) {
    case Mode::idle: return QStringLiteral("idle");
    case Mode::editing: return QStringLiteral("editing");
    case Mode::reading: return QStringLiteral("reading");
    }
    return QStringLiteral("idle");
}

void TeleprompterService::setMode(Mode mode)
{
    if (mode == m_mode) return;
    m_mode = mode;
    emit modeChanged(m_mode);
}

void TeleprompterService::setReader(TeleprompterReader reader)
{
    if (reader == m_reader) return;
    // Compared before the move below, which overwrites the old lines.
    const bool newLines = reader.lines != m_reader.lines;
    m_reader = std::move(reader);
    if (newLines) {
        m_lines.clear();
        for (const std::string& line : m_reader.lines) m_lines.append(QString::fromStdString(line));
        emit linesChanged();
    }
    emit readerChanged();
}

void TeleprompterService::setHolding(bool holding)
{
    if (holding == m_holding) return;
    m_holding = holding;
    if (onReadingChange) onReadingChange(holding);
}

void TeleprompterService::syncTimer()
{
    if (m_reader.state == TeleprompterReader::State::reading) {
        // Reading again within the release delay drops the pending release, which would otherwise
        // end the hold in mid-reading.
        cancel(m_release);
        setHolding(m_mode == Mode::reading);
        // With ticks already running, m_last must stay: resetting it would lose the time since the
        // last tick.
        if (m_ticking) return;
        m_ticking = true;
        // The clock restarts here, so a pause of 10 s does not become a 10 s jump at the first
        // tick.
        m_last = m_context.now();
        scheduleTick();
        return;
    }
    cancel(m_tick);
    m_ticking = false;
    // A paused reader keeps the island open; a finished one lets it close a little later.
    if (m_reader.state == TeleprompterReader::State::finished && m_mode == Mode::reading && !m_release) {
        m_release = m_context.scheduler.schedule(releaseDelay, m_liveness.guard([this] {
            m_release = nullptr;
            setHolding(false);
        }));
    }
}

void TeleprompterService::scheduleTick()
{
    m_tick = m_context.scheduler.schedule(tickInterval, m_liveness.guard([this] {
        m_tick = nullptr;
        tick();
    }));
}

void TeleprompterService::tick()
{
    // The pace follows the clock, not the ticks: a late tick makes a longer step.
    const Date now = m_context.now();
    const double elapsed = now - m_last;
    m_last = now;
    TeleprompterReader reader = m_reader;
    reader.advance(elapsed);
    setReader(std::move(reader));
    // advance() can end the reading by itself; syncTimer() then schedules the release instead of
    // another tick.
    if (m_reader.state != TeleprompterReader::State::reading) {
        m_ticking = false;
        syncTimer();
        return;
    }
    scheduleTick();
}

}  // namespace skerrow
