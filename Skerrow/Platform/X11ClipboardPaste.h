#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace skerrow {

/// Keeps other X clients from holding up the main thread through the clipboard. On every new owner, Qt's own
/// connection would have each text field ask that owner whether it holds text, and a paste would wait for the
/// owner there too, up to five seconds a request for one that never answers. Here the application clipboard's
/// change signals stay quiet, and a paste (the paste keys in a text field, or the middle button there for the
/// primary selection) of another program's text is read on a connection and thread of this class's own (started
/// by the first such paste), each answer within `answerTime`, and typed into the field when it comes. A paste of
/// this process's own copy is left to Qt, which has it at hand. Nothing is done off the X11 platform.
class X11ClipboardPaste : public QObject {
    Q_OBJECT

public:
    /// The largest text a paste takes; a larger one is refused with a log line.
    static constexpr std::size_t maxText = 1 << 20;

    explicit X11ClipboardPaste(std::chrono::milliseconds answerTime = std::chrono::milliseconds(2000),
                               QObject* parent = nullptr);
    ~X11ClipboardPaste() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Source { clipboard, primary };
    struct Request {
        std::uint64_t id;
        Source source;
    };

    /// Takes the paste into `field` when another program holds what it would paste.
    bool take(QObject* field, Source source);
    void run();
    /// Ends the reading thread, cutting short a wait for an owner.
    void stopReading();
    void deliver(std::uint64_t id, int outcome, const QString& text);

    std::chrono::milliseconds m_answerTime;
    std::map<std::uint64_t, QPointer<QObject>> m_fields;
    std::uint64_t m_nextID = 0;
    std::mutex m_lock;
    std::condition_variable m_wanted;
    std::deque<Request> m_requests;
    bool m_stopping = false;
    int m_wake[2] = {-1, -1};
    std::unique_ptr<std::thread> m_thread;
};

}  // namespace skerrow
