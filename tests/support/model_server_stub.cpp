// The stub model server on its own, for the tests that drive the real program:
//   brimlet-model-stub --dialect ollama|openai [--model NAME]... [--answer TEXT] [--answer-for KEY=TEXT]...
//                      [--hold PIECES] [--transcribe TEXT]...
// It prints "port N" once it listens on 127.0.0.1, then "served PATH" for every request it answers ("served PATH
// KEY" for a chat answered by the text of an --answer-for, "served PATH SECONDS LOUDNESS" for a recording, answered
// by the next --transcribe text). Each answer streams word by word; with --hold it
// stops after that many pieces until a line "release" comes on its input. It ends with its input.

#include "tests/support/ModelServerStub.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using skerrow::ModelDialect;
using skerrow::test::ModelServerStub;

namespace {

/// The words of a text, each with the spaces after it: one piece of the stream each.
std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (const char c : text) {
        if (c != ' ' && !piece.empty() && piece.back() == ' ') pieces.push_back(std::exchange(piece, {}));
        piece += c;
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

int usage()
{
    std::fprintf(stderr, "usage: brimlet-model-stub --dialect ollama|openai [--model NAME]... [--answer TEXT] "
                         "[--answer-for KEY=TEXT]... [--hold PIECES] [--transcribe TEXT]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    std::optional<ModelDialect> dialect;
    std::vector<std::string> models;
    std::vector<std::string> answer;
    std::vector<std::pair<std::string, std::vector<std::string>>> answers;
    std::optional<std::size_t> hold;
    std::vector<std::string> transcripts;
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        const QString name = arguments[i];
        const std::string value = arguments[i + 1].toStdString();
        if (name == "--dialect" && (value == "ollama" || value == "openai")) {
            dialect = value == "ollama" ? ModelDialect::ollama : ModelDialect::openAI;
        } else if (name == "--model") {
            models.push_back(value);
        } else if (name == "--answer") {
            answer = words(value);
        } else if (name == "--answer-for" && value.find('=') != std::string::npos) {
            answers.emplace_back(value.substr(0, value.find('=')), words(value.substr(value.find('=') + 1)));
        } else if (name == "--transcribe") {
            transcripts.push_back(value);
        } else if (name == "--hold") {
            hold = std::stoul(value);
        } else {
            return usage();
        }
    }
    if (!dialect || arguments.size() % 2 != 0) return usage();

    ModelServerStub stub(*dialect);
    if (!models.empty()) stub.models = models;
    if (!answer.empty()) stub.pieces = answer;
    stub.piecesByInstructions = answers;
    if (!transcripts.empty()) stub.transcripts = transcripts;
    if (hold) {
        stub.answer = ModelServerStub::Answer::held;
        stub.heldAfter = *hold;
    }
    stub.onServed = [](const std::string& what) { std::cout << "served " << what << std::endl; };
    if (!stub.start()) {
        std::fprintf(stderr, "brimlet-model-stub: cannot listen\n");
        return 1;
    }
    std::cout << "port " << stub.port() << std::endl;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&stub, &input, &pending] {
        char bytes[256];
        const auto read = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (read <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(bytes, static_cast<std::size_t>(read));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            if (pending.substr(0, end) == "release") stub.release();
            pending.erase(0, end + 1);
        }
    });
    return app.exec();
}
