/*
 * Plays a model server, in the Ollama or the llama.cpp dialect, over TCP or a local socket. Both
 * kinds of connection meet in `accept` as a `QIODevice`; `readRequest` gathers a request, records
 * it and passes it to `respond`, which sends chats to `streamChat` and recordings to `transcribe`.
 * The public fields are read when a request is answered, so a test sets them before the client
 * asks. Held answers wait in `m_held` and `m_heldTranscripts` for `release`, and trickling ones
 * grow by a piece with each `trickle`.
 */
#include "tests/support/ModelServerStub.h"

#include "SkerrowKit/Support/Json.h"

#include <QLocalSocket>
#include <QTcpSocket>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace skerrow::test {
namespace {

QByteArray bytes(const std::string& text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

// Frames data as one HTTP chunk, its size in hexadecimal: 26 bytes go out after `1a`. Empty data
// would produce the zero chunk that ends the body, so callers pass a full line.
QByteArray chunk(const std::string& data)
{
    return QByteArray::number(static_cast<qulonglong>(data.size()), 16) + "\r\n" + bytes(data) + "\r\n";
}

// A complete answer with its length known up front. The `Server` line is left out when `server` is
// empty, which is how the Ollama answers go out.
QByteArray whole(int status, const std::string& type, const std::string& body, const std::string& server = {})
{
    return bytes("HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: " + type +
                 "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                 (server.empty() ? "" : "Server: " + server + "\r\n") + "Connection: close\r\n\r\n" + body);
}

/// Closes once what was written has gone.
void closeAfterWriting(QIODevice* socket)
{
    if (auto* tcp = qobject_cast<QTcpSocket*>(socket)) tcp->disconnectFromHost();
    else if (auto* local = qobject_cast<QLocalSocket*>(socket)) local->disconnectFromServer();
}

// Reads an unsigned little-endian number of up to four bytes, highest byte first: the bytes 80 3E
// give 0x3E80, which is 16000. The caller checks that the range lies inside the view.
std::uint32_t little(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

/// The recording of a WAV file as the stand-in reads it: the RIFF sizes checked against the bytes, the format
/// chunk, and the samples' loudness.
void readWav(std::string_view file, ModelServerStub::Recording& recording)
{
    // Expects the plain 44-byte header, with `data` right after a 16-byte format chunk. A file
    // with another chunk in between is turned away here, and the recording keeps its defaults.
    if (file.size() < 44 || file.substr(0, 4) != "RIFF" || file.substr(8, 8) != "WAVEfmt " ||
        file.substr(36, 4) != "data")
        return;
    const auto dataBytes = little(file, 40, 4);
    recording.channels = int(little(file, 22, 2));
    recording.rate = int(little(file, 24, 4));
    recording.bits = int(little(file, 34, 2));
    const bool pcm = little(file, 16, 4) == 16 && little(file, 20, 2) == 1;
    // Each size must agree with the others: 16 kHz mono at 16 bits needs a byte rate of 32000 and
    // a block of 2 bytes. The check on `dataBytes` also keeps the sample loop below inside the
    // file.
    const bool sizes = little(file, 4, 4) == file.size() - 8 && dataBytes == file.size() - 44 &&
                       little(file, 28, 4) == std::uint32_t(recording.rate * recording.channels * recording.bits / 8) &&
                       little(file, 32, 2) == std::uint32_t(recording.channels * recording.bits / 8);
    recording.wellFormed = pcm && sizes && recording.bits == 16 && recording.channels > 0 && recording.rate > 0;
    if (!recording.wellFormed) return;
    const std::size_t count = dataBytes / 2;
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double value = std::int16_t(little(file, 44 + 2 * i, 2)) / 32768.0;
        sum += value * value;
    }
    // `count` covers the samples of all channels, so it is divided by them: 32000 mono samples at
    // 16 kHz last 2 seconds. Loudness is the root mean square against full scale, so a constant
    // 16384 gives 0.5; no samples give 0 rather than a division by zero.
    recording.seconds = double(count) / recording.channels / recording.rate;
    recording.loudness = count ? std::sqrt(sum / double(count)) : 0;
}

/// The parts of a multipart form by their names.
std::map<std::string, std::string> formParts(const std::string& type, const std::string& body)
{
    std::map<std::string, std::string> parts;
    const auto at = type.find("boundary=");
    if (at == std::string::npos) return parts;
    // Takes all that follows `boundary=` as it stands, so the boundary has to be the last
    // parameter and unquoted.
    const std::string mark = "--" + type.substr(at + 9);
    for (auto start = body.find(mark); start != std::string::npos;) {
        const auto headers = start + mark.size() + 2;
        // A part runs from the line after its mark to the line break before the next mark; that
        // break belongs to the mark and stays out of the value. After the closing mark no further
        // one is found, which ends the loop. When two parts share a name, the later one wins.
        const auto next = body.find("\r\n" + mark, headers);
        const auto blank = body.find("\r\n\r\n", headers);
        if (next == std::string::npos || blank == std::string::npos || blank > next) break;
        const std::string head = body.substr(headers, blank - headers);
        const auto name = head.find("name=\"");
        if (name != std::string::npos) {
            const auto end = head.find('"', name + 6);
            parts[head.substr(name + 6, end - name - 6)] = body.substr(blank + 4, next - blank - 4);
        }
        start = next + 2;
    }
    return parts;
}

// A socket told to disconnect no longer counts as open, even while its last bytes are still
// leaving.
bool isOpen(QIODevice* socket)
{
    if (auto* tcp = qobject_cast<QTcpSocket*>(socket)) return tcp->state() == QAbstractSocket::ConnectedState;
    if (auto* local = qobject_cast<QLocalSocket*>(socket)) return local->state() == QLocalSocket::ConnectedState;
    return false;
}

}  // namespace

ModelServerStub::ModelServerStub(ModelDialect dialect)
    : dialect(dialect), version(dialect == ModelDialect::ollama ? "0.5.7" : "llama.cpp")
{
    // One signal may find several connections waiting, so the loop takes them until none is left.
    connect(&m_tcp, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_tcp.nextPendingConnection()) accept(socket);
    });
    connect(&m_local, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_local.nextPendingConnection()) accept(socket);
    });
}

bool ModelServerStub::start() { return m_tcp.listen(QHostAddress::LocalHost, 0); }

bool ModelServerStub::startSocket(const QString& path) { return m_local.listen(path); }

// Has a usable port once `start` has succeeded.
std::string ModelServerStub::address() const { return "http://127.0.0.1:" + std::to_string(m_tcp.serverPort()); }

std::vector<ModelServerStub::Request> ModelServerStub::chats() const
{
    std::vector<Request> chats;
    std::copy_if(m_requests.begin(), m_requests.end(), std::back_inserter(chats),
                 [this](const Request& request) { return request.path == ModelServerDialect::chatPath(dialect); });
    return chats;
}

// Compares the whole request target, so a query string would make it a different path.
int ModelServerStub::count(std::string_view path) const
{
    return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(),
                                          [path](const Request& request) { return request.path == path; }));
}

int ModelServerStub::open() const
{
    return static_cast<int>(
        std::count_if(m_open.begin(), m_open.end(), [](const auto& socket) { return socket && isOpen(socket); }));
}

void ModelServerStub::release()
{
    // Both lists are swapped for empty ones before anything is written, so calling this again does
    // not answer a client twice. Clients that left while waiting are skipped.
    for (auto& [socket, text] : std::exchange(m_heldTranscripts, {})) {
        if (!socket || !isOpen(socket)) continue;
        socket->write(whole(200, "application/json", compactJSON({{"text", text}}), version));
        closeAfterWriting(socket);
    }
    for (auto& [socket, rest] : std::exchange(m_held, {})) {
        if (!socket || !isOpen(socket)) continue;
        // Sends the pieces `streamChat` kept back, then the end mark and the zero chunk that
        // closes the chunked body.
        for (const auto& piece : rest) socket->write(chunk(line(piece)));
        socket->write(chunk(endMark()) + "0\r\n\r\n");
        closeAfterWriting(socket);
    }
}

void ModelServerStub::trickle()
{
    // The piece follows `endless` as it is now, while the opening went out earlier, so `endless`
    // must not change between the two.
    const QByteArray piece = endlessParts().second;
    for (const auto& socket : m_trickling) {
        if (!socket || !isOpen(socket)) continue;
        socket->write(piece);
        m_endlessBytes += std::size_t(piece.size());
    }
}

// Gives the opening bytes and the piece to repeat. Blank lines and the error body come without a
// length, so they last until the connection closes. Empty pieces are valid lines without text, so
// the client gets data but no progress. The 100 Continue answers have no opening: the client keeps
// waiting for the real head. The huge chunk announces far more bytes than will come and then feeds
// it one at a time.
std::pair<QByteArray, QByteArray> ModelServerStub::endlessParts() const
{
    const QByteArray chunked =
        "HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\nTransfer-Encoding: chunked\r\n\r\n";
    switch (endless) {
    case Endless::blankLines: return {"HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\n\r\n", "\n"};
    case Endless::emptyPieces: return {chunked, chunk(line(""))};
    case Endless::continues: return {{}, "HTTP/1.1 100 Continue\r\n\r\n"};
    case Endless::hugeChunk: return {chunked + "fffffffffffffff\r\n", "a"};
    case Endless::errorBody: return {"HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/plain\r\n\r\n", "x"};
    }
    return {};
}

void ModelServerStub::startEndless(QIODevice* socket)
{
    const auto [opening, piece] = endlessParts();
    socket->write(opening);
    m_endlessBytes += std::size_t(opening.size());
    if (answer == Answer::trickle) {
        m_trickling.append(socket);
        return;
    }
    // Written as the client takes it, until it gives up.
    const QByteArray pieces = piece.repeated(std::max<qsizetype>(1, 16384 / piece.size()));
    // Fills the socket's queue to about 256 KiB and stops; `bytesWritten` calls it again as bytes
    // leave, so memory stays bounded while the client reads. `m_endlessBytes` counts what was
    // queued, which can exceed what the client received.
    const auto more = [this, socket, pieces] {
        while (isOpen(socket) && socket->bytesToWrite() < 256 * 1024) {
            socket->write(pieces);
            m_endlessBytes += std::size_t(pieces.size());
        }
    };
    connect(socket, &QIODevice::bytesWritten, socket, more);
    more();
}

void ModelServerStub::accept(QIODevice* socket)
{
    // Takes the socket over from the server that accepted it, so the stub owns TCP and local
    // sockets alike.
    socket->setParent(this);
    m_open.append(socket);
    connect(socket, &QIODevice::readyRead, this, [this, socket] { readRequest(socket); });
    const auto gone = [this, socket] {
        m_open.removeAll(socket);
        // Deleted later because this runs inside the socket's own signal.
        socket->deleteLater();
    };
    if (auto* tcp = qobject_cast<QTcpSocket*>(socket)) connect(tcp, &QTcpSocket::disconnected, this, gone);
    if (auto* local = qobject_cast<QLocalSocket*>(socket)) connect(local, &QLocalSocket::disconnected, this, gone);
}

void ModelServerStub::readRequest(QIODevice* socket)
{
    // One request per connection: bytes after it are drained and dropped.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    const QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    // A request may arrive in several reads, so what came so far stays on the socket until the
    // blank line and the announced body are there.
    socket->setProperty("buffer", buffer);
    const auto end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    Request request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0).toStdString();
    request.path = first.value(1).toStdString();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto colon = lines[i].indexOf(':');
        if (colon > 0) {
            request.headers[lines[i].left(colon).trimmed().toLower().toStdString()] =
                lines[i].mid(colon + 1).trimmed().toStdString();
        }
    }
    const auto length = std::stoll(request.headers.count("content-length") ? request.headers["content-length"] : "0");
    if (buffer.size() - (end + 4) < length) return;
    request.body = buffer.mid(end + 4, length).toStdString();
    // Marked and recorded before the answer goes out, so a client that has its answer can rely on
    // the request being in the list.
    socket->setProperty("answered", true);
    m_requests.push_back(request);
    respond(socket, request);
    // Chats and transcriptions are left out because `streamChat` and `transcribe` report theirs
    // with more detail, and before the answer is written.
    if (onServed && request.path != ModelServerDialect::chatPath(dialect) && request.path != "/v1/audio/transcriptions")
        onServed(request.path);
}

void ModelServerStub::respond(QIODevice* socket, const Request& request)
{
    const std::string json = "application/json";
    const bool ollama = dialect == ModelDialect::ollama;
    // Comes before the routes, so a foreign server answers 404 even on paths the dialect knows.
    if (foreign) {
        socket->write(whole(404, "text/html", "<h1>Not Found</h1>", "nginx"));
        return closeAfterWriting(socket);
    }
    if (request.path == ModelServerDialect::chatPath(dialect)) return streamChat(socket, request);
    if (request.path == "/v1/audio/transcriptions" && !ollama) return transcribe(socket, request);
    if (request.path == ModelServerDialect::versionPath && ollama) {
        socket->write(whole(200, json, compactJSON({{"version", version}})));
    } else if (request.path == "/api/tags" && ollama) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& model : models) list.push_back({{"name", model}, {"model", model}, {"size", 2019393189}});
        // The loading case has to be tested before the plain model list, which has the same path
        // and would otherwise take the request.
        socket->write(whole(200, json, compactJSON({{"models", list}})));
    } else if (request.path == "/v1/models" && loading) {
        socket->write(whole(503, json, R"({"error":{"code":503,"message":"Loading model","type":"unavailable_error"}})",
                            version));
    } else if (request.path == "/v1/models") {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& model : models) list.push_back({{"id", model}, {"object", "model"}, {"owned_by", "llamacpp"}});
        socket->write(whole(200, json, compactJSON({{"object", "list"}, {"data", list}}), ollama ? "" : version));
    } else {
        socket->write(whole(404, "text/plain", "File Not Found", ollama ? "" : version));
    }
    closeAfterWriting(socket);
}

void ModelServerStub::streamChat(QIODevice* socket, const Request& request)
{
    // Writes nothing and leaves the connection open, so the client's own time-out has to end it.
    if (answer == Answer::silent) return;
    if (answer == Answer::flood || answer == Answer::trickle) return startEndless(socket);
    if (answer == Answer::status) {
        socket->write(whole(status, "application/json", errorBody));
        return closeAfterWriting(socket);
    }
    std::vector<std::string> chosen = pieces;
    std::string served = request.path;
    const auto body = parseJSONObject(request.body);
    // The first message's content picks the answer; a body that does not parse or lacks that
    // message gives an empty string, and `pieces` stays chosen unless a key is empty.
    const std::string instructions = body ? body->value(nlohmann::json::json_pointer("/messages/0/content"),
                                                        std::string())
                                          : "";
    // A key matches anywhere in the instructions. With several matches the last one visited wins,
    // and its key is added to the path reported to `onServed`.
    for (const auto& [key, answerPieces] : piecesByInstructions) {
        if (instructions.find(key) == std::string::npos) continue;
        chosen = answerPieces;
        served = request.path + " " + key;
    }
    if (onServed) onServed(served);
    const std::string type = dialect == ModelDialect::ollama ? "application/x-ndjson" : "text/event-stream";
    socket->write(bytes("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nTransfer-Encoding: chunked\r\n" +
                        (dialect == ModelDialect::ollama ? "" : "Server: " + version + "\r\n") +
                        "Connection: close\r\n\r\n"));
    const auto finish = [this, socket] {
        socket->write(chunk(endMark()) + "0\r\n\r\n");
        closeAfterWriting(socket);
    };
    switch (answer) {
    case Answer::whole:
        for (const auto& piece : chosen) socket->write(chunk(line(piece)));
        return finish();
    case Answer::held: {
        // With `heldAfter` at 2 and five pieces, two go out now and three wait for `release`. When
        // it exceeds the number of pieces, all go out and `release` adds just the end.
        const auto split = std::min(heldAfter, chosen.size());
        for (std::size_t i = 0; i < split; ++i) socket->write(chunk(line(chosen[i])));
        m_held.emplace_back(socket, std::vector<std::string>(chosen.begin() + std::ptrdiff_t(split), chosen.end()));
        return;
    }
    case Answer::dropped:
        for (const auto& piece : chosen) socket->write(chunk(line(piece)));
        // Closes without the end mark or the zero chunk, so the client sees a body cut short.
        return closeAfterWriting(socket);
    case Answer::malformed:
        // Needs at least one piece. The broken JSON is sent in a correct chunk, so the HTTP
        // framing holds and the fault lies in the line alone; good lines follow it.
        socket->write(chunk(line(chosen.front())));
        socket->write(
            chunk(dialect == ModelDialect::ollama ? "{\"message\": {\"content\": \n" : "data: {\"choices\"\n\n"));
        for (std::size_t i = 1; i < chosen.size(); ++i) socket->write(chunk(line(chosen[i])));
        return finish();
    case Answer::huge: {
        // Written as the client takes it, so a client that gives up stops it.
        const QByteArray piece = chunk(line(std::string(1000, 'a')));
        auto sent = std::make_shared<std::size_t>(0);
        const auto more = [socket, piece, sent, finish] {
            // `sent` counts the text, not the framing around it. Once it passes `hugeBytes`, later
            // signals return here, so `finish` runs once.
            if (!isOpen(socket) || *sent > hugeBytes) return;
            while (socket->bytesToWrite() < 256 * 1024 && *sent <= hugeBytes) {
                socket->write(piece);
                *sent += 1000;
            }
            if (*sent > hugeBytes) finish();
        };
        connect(socket, &QIODevice::bytesWritten, socket, more);
        return more();
    }
    // Handled before the head was written; listed so that the switch names each answer.
    case Answer::status:
    case Answer::silent:
    case Answer::flood:
    case Answer::trickle: return;
    }
}

void ModelServerStub::transcribe(QIODevice* socket, const Request& request)
{
    const auto parts = formParts(request.headers.count("content-type") ? request.headers.at("content-type") : "",
                                 request.body);
    Recording recording;
    if (const auto file = parts.find("file"); file != parts.end()) readWav(file->second, recording);
    recording.model = parts.count("model") ? parts.at("model") : "";
    recording.language = parts.count("language") ? parts.at("language") : "";
    // Recordings take the transcripts in turn and the last one repeats: with two transcripts, the
    // third recording gets the second again. The index is the number of recordings before this
    // one, so it must be taken before the `push_back` below. The test for an empty list keeps
    // `size() - 1` from wrapping round.
    const std::string text = transcripts.empty() ? std::string()
                                                 : transcripts[std::min(m_recordings.size(), transcripts.size() - 1)];
    m_recordings.push_back(recording);
    if (onServed) {
        char seconds[64];
        // Adds length and loudness to the reported path, such as ` 2.00 0.500`; a file that was
        // not well formed reports the defaults.
        std::snprintf(seconds, sizeof seconds, " %.2f %.3f", recording.seconds, recording.loudness);
        onServed(request.path + seconds);
    }
    switch (answer) {
    case Answer::silent: return;
    // The text is settled now, so changing `transcripts` before `release` does not alter it.
    case Answer::held: m_heldTranscripts.emplace_back(socket, text); return;
    case Answer::status: socket->write(whole(status, "application/json", errorBody, version)); break;
    case Answer::dropped:
        // The head and half a body, then the connection goes.
        socket->write(bytes("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"te"));
        break;
    // Valid JSON that lacks the `text` key, so parsing succeeds and reading the transcript has to
    // fail.
    case Answer::malformed: socket->write(whole(200, "application/json", "{\"texto\": 1}", version)); break;
    case Answer::whole:
    case Answer::huge: socket->write(whole(200, "application/json", compactJSON({{"text", text}}), version)); break;
    }
    closeAfterWriting(socket);
}

// One piece of answer text in the dialect's framing: Ollama ends each object with a line break,
// the other sends an event that starts with `data: ` and ends with a blank line. `content` goes
// through the JSON writer, so quotes and line breaks in it are escaped and cannot break the
// framing.
std::string ModelServerStub::line(const std::string& content) const
{
    if (dialect == ModelDialect::ollama) {
        return compactJSON({{"model", models.empty() ? "m" : models.front()},
                            {"message", {{"role", "assistant"}, {"content", content}}},
                            {"done", false}}) +
               "\n";
    }
    return "data: " +
           compactJSON(
               {{"choices", nlohmann::json::array(
                                {{{"index", 0}, {"delta", {{"content", content}}}, {"finish_reason", nullptr}}})}}) +
           "\n\n";
}

// Closes the answer inside the stream, while the zero chunk closes the HTTP body; callers send
// both. Ollama marks the end with `done`, the other with a finish reason followed by a `[DONE]`
// event. The empty delta is an explicit `object()`, as bare braces would become null.
std::string ModelServerStub::endMark() const
{
    if (dialect == ModelDialect::ollama) {
        return compactJSON({{"model", models.empty() ? "m" : models.front()},
                            {"message", {{"role", "assistant"}, {"content", ""}}},
                            {"done", true},
                            {"done_reason", "stop"}}) +
               "\n";
    }
    return "data: " +
           compactJSON(
               {{"choices", nlohmann::json::array(
                                {{{"index", 0}, {"delta", nlohmann::json::object()}, {"finish_reason", "stop"}}})}}) +
           "\n\ndata: [DONE]\n\n";
}

}  // namespace skerrow::test
