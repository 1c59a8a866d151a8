#pragma once

#include "SkerrowKit/Features/Assistant/ModelServerDialect.h"

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QIODevice;

namespace skerrow::test {

/// A model server that speaks one dialect as a test says, on 127.0.0.1 and, when asked, on a Unix socket: it
/// names its version, lists its models and streams its answer to a chat, chunk by chunk, each piece of the answer
/// a line of its own (Ollama) or an event (the OpenAI-compatible servers). As an OpenAI-compatible speech server it
/// also transcribes: it reads the recording of each `/v1/audio/transcriptions` form and answers the next of its
/// transcripts, in the same answer modes. It records every request. It serves on the thread that made it; each
/// connection carries one request.
class ModelServerStub : public QObject {
public:
    enum class Answer {
        /// Every piece, then the end mark.
        whole,
        /// The first `heldAfter` pieces, then nothing until `release`.
        held,
        /// The pieces, then the connection closes without the end mark.
        dropped,
        /// A line that is no JSON after the first piece.
        malformed,
        /// Ten megabytes of answer, as fast as the client reads them, then the end mark.
        huge,
        /// `status` with `errorBody`, no stream.
        status,
        /// The request is read and never answered.
        silent,
        /// An `endless` reply, written as fast as the client takes it.
        flood,
        /// An `endless` reply, a piece at each `trickle`.
        trickle,
    };
    /// The replies that never end.
    enum class Endless {
        /// A 200 head, then empty lines until the close.
        blankLines,
        /// A chunked 200, then pieces of the answer that add nothing to it.
        emptyPieces,
        /// "100 Continue" after "100 Continue", and never the answer.
        continues,
        /// A chunk of 2^60 bytes, then its bytes.
        hugeChunk,
        /// A 500 whose body never ends.
        errorBody,
    };

    struct Request {
        std::string method;
        std::string path;
        /// Names in lower case.
        std::map<std::string, std::string> headers;
        std::string body;
    };
    /// One recording a transcription form carried, as the stand-in read it.
    struct Recording {
        std::string model;
        std::string language;
        /// A PCM WAV file whose sizes agree with its bytes, and its format.
        bool wellFormed = false;
        int channels = 0;
        int rate = 0;
        int bits = 0;
        double seconds = 0;
        /// The root mean square of its samples, 0 to 1: silence is near 0, speech well above.
        double loudness = 0;
    };

    static constexpr std::size_t hugeBytes = 10 * 1024 * 1024;

    explicit ModelServerStub(ModelDialect dialect);

    /// Listens on a free port of 127.0.0.1.
    bool start();
    /// Listens on a Unix socket too.
    bool startSocket(const QString& path);
    /// Stops listening: the port then refuses.
    void close() { m_tcp.close(); }
    /// "http://127.0.0.1:<port>".
    std::string address() const;
    quint16 port() const { return m_tcp.serverPort(); }

    ModelDialect dialect;
    /// Ollama's version, or the others' Server field.
    std::string version;
    std::vector<std::string> models = {"llama3.2:latest"};
    /// An OpenAI-compatible server still loading its model answers its list with 503.
    bool loading = false;
    /// Answers every request with 404, as a web server that serves no model.
    bool foreign = false;
    /// The answer's pieces.
    std::vector<std::string> pieces = {"Olá", ", ", "mundo."};
    /// The pieces for the chats whose instructions hold the key, in place of `pieces`.
    std::vector<std::pair<std::string, std::vector<std::string>>> piecesByInstructions;
    Answer answer = Answer::whole;
    std::size_t heldAfter = 1;
    Endless endless = Endless::blankLines;
    int status = 500;
    std::string errorBody;
    /// The transcripts of the recordings in turn; the last stands for any after it.
    std::vector<std::string> transcripts = {"olá"};
    /// Told of every request answered: its path, for a chat answered by `piecesByInstructions` its key, and for a
    /// recording its seconds and loudness.
    std::function<void(const std::string&)> onServed;

    const std::vector<Request>& requests() const { return m_requests; }
    const std::vector<Recording>& recordings() const { return m_recordings; }
    /// The requests to the chat path, in order.
    std::vector<Request> chats() const;
    /// Requests to the path, counted.
    int count(std::string_view path) const;
    /// Sends the rest of every held answer.
    void release();
    /// Sends one more piece of every trickling reply.
    void trickle();
    /// The bytes of the endless replies written so far.
    std::size_t endlessBytes() const { return m_endlessBytes; }
    /// What the `endless` reply opens with, and the piece it then repeats.
    std::pair<QByteArray, QByteArray> endlessParts() const;
    /// Connections still open.
    int open() const;

private:
    void accept(QIODevice* socket);
    void readRequest(QIODevice* socket);
    void respond(QIODevice* socket, const Request& request);
    void streamChat(QIODevice* socket, const Request& request);
    void transcribe(QIODevice* socket, const Request& request);
    void startEndless(QIODevice* socket);
    std::string line(const std::string& content) const;
    std::string endMark() const;

    QTcpServer m_tcp;
    QLocalServer m_local;
    std::vector<Request> m_requests;
    std::vector<std::pair<QPointer<QIODevice>, std::vector<std::string>>> m_held;
    std::vector<std::pair<QPointer<QIODevice>, std::string>> m_heldTranscripts;
    std::vector<Recording> m_recordings;
    QList<QPointer<QIODevice>> m_open;
    QList<QPointer<QIODevice>> m_trickling;
    std::size_t m_endlessBytes = 0;
};

}  // namespace skerrow::test
