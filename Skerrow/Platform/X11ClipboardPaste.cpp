#include "Skerrow/Platform/X11ClipboardPaste.h"

#include "Skerrow/Platform/X11ClipboardReader.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(pasteLog, "com.vardel.brimlet.clipboard", QtInfoMsg)

/// Pastes waiting for their owner at once; one more is refused.
constexpr std::size_t maxWaiting = 8;
/// The outcome of a paste when this class has no connection of its own to read on.
constexpr int unconnected = -1;

bool isTextField(const QObject* object)
{
    return object && (object->inherits("QQuickTextInput") || object->inherits("QQuickTextEdit"));
}

bool takesText(const QObject* field)
{
    return isTextField(field) && !field->property("readOnly").toBool() && field->property("enabled").toBool();
}

}  // namespace

X11ClipboardPaste::X11ClipboardPaste(std::chrono::milliseconds answerTime, QObject* parent)
    : QObject(parent), m_answerTime(answerTime)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // Every text field would ask the new owner, on the main connection, whether it holds text.
    QGuiApplication::clipboard()->blockSignals(true);
    QCoreApplication::instance()->installEventFilter(this);
}

X11ClipboardPaste::~X11ClipboardPaste()
{
    // Off X11, or without the wake pipe, nothing was set up.
    if (m_wake[0] < 0) return;
    QGuiApplication::clipboard()->blockSignals(false);
    if (m_thread) stopReading();
    for (int fd : m_wake) ::close(fd);
}

void X11ClipboardPaste::stopReading()
{
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wanted.notify_one();
    const char byte = 1;
    // Cuts a wait for an owner short, so the join is immediate.
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    m_thread->join();
}

bool X11ClipboardPaste::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWindowType() &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        return take(QGuiApplication::focusObject(), Source::clipboard);
    }
    if (event->type() == QEvent::MouseButtonRelease && isTextField(watched) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        return take(watched, Source::primary);
    }
    return false;
}

bool X11ClipboardPaste::take(QObject* field, Source source)
{
    if (!takesText(field)) return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (source == Source::clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection()) return false;
    {
        const std::lock_guard lock(m_lock);
        if (m_requests.size() >= maxWaiting) {
            qCInfo(pasteLog, "clipboard: colagem recusada: já há %zu esperando pelo programa que copiou", maxWaiting);
            return true;
        }
        m_requests.push_back({++m_nextID, source});
        m_fields[m_nextID] = field;
    }
    // Most runs never paste another program's text: the reading thread starts with the first such paste.
    if (!m_thread) m_thread = std::make_unique<std::thread>([this] { run(); });
    m_wanted.notify_one();
    return true;
}

void X11ClipboardPaste::run()
{
    // Named, so that its cost can be told apart from the other threads'.
    pthread_setname_np(pthread_self(), "clipboard-paste");
    std::unique_ptr<X11ClipboardReader> reader;
    for (;;) {
        Request request{};
        {
            std::unique_lock lock(m_lock);
            m_wanted.wait(lock, [this] { return m_stopping || !m_requests.empty(); });
            if (m_stopping) return;
            request = m_requests.front();
            m_requests.pop_front();
        }
        if (!reader) {
            reader = std::make_unique<X11ClipboardReader>(
                X11ClipboardReader::Limits{.text = maxText, .image = 0, .answer = m_answerTime});
            if (reader->open(false)) reader->wake = m_wake[0];
            else reader.reset();
        }
        auto [outcome, text] = reader ? reader->readText(request.source == Source::primary
                                                             ? X11ClipboardReader::Selection::primary
                                                             : X11ClipboardReader::Selection::clipboard,
                                                         maxText)
                                      : std::pair(X11ClipboardReader::TextRead::none, std::string());
        QMetaObject::invokeMethod(
            this,
            [this, id = request.id, outcome = reader ? int(outcome) : unconnected,
             pasted = QString::fromStdString(text)] { deliver(id, outcome, pasted); },
            Qt::QueuedConnection);
    }
}

void X11ClipboardPaste::deliver(std::uint64_t id, int outcome, const QString& text)
{
    QPointer<QObject> field;
    {
        const std::lock_guard lock(m_lock);
        field = m_fields[id];
        m_fields.erase(id);
    }
    if (outcome == unconnected) {
        qCInfo(pasteLog, "clipboard: colagem recusada: não deu para abrir uma conexão própria com o servidor X");
        return;
    }
    switch (X11ClipboardReader::TextRead(outcome)) {
    case X11ClipboardReader::TextRead::ok: break;
    case X11ClipboardReader::TextRead::none: return;
    case X11ClipboardReader::TextRead::tooLarge:
        qCInfo(pasteLog, "clipboard: colagem recusada: o texto copiado passa de %zu bytes", maxText);
        return;
    case X11ClipboardReader::TextRead::timedOut:
        qCInfo(pasteLog, "clipboard: colagem recusada: o programa que copiou não respondeu em %lld ms",
               static_cast<long long>(m_answerTime.count()));
        return;
    }
    if (!takesText(field) || text.isEmpty()) return;
    // Typed in as an input method commits it: the field's own rules (its selection, length, validator) hold.
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(field, &typed);
}

}  // namespace skerrow
