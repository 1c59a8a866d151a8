#pragma once

#include "SkerrowKit/Features/Assistant/ModelServerAddress.h"

#include <string_view>

namespace skerrow {

/// A speech model by its name: the Whisper family and the models named for transcription ("gpt-4o-transcribe").
bool transcribes(std::string_view model);
inline bool servesAnything(std::string_view) { return true; }

/// What a feature asks the user's model server for, each with a server setting of its own: the assistant's chats,
/// and dictation's transcriptions (an OpenAI-compatible speech server that lists its models, as LocalAI and the
/// faster-whisper servers do). Each has its preference keys, the address taken when none is set, which of the
/// models a server lists serve it, and the name of the switch by which the user lets its data leave this computer.
struct ModelServerUse {
    std::string_view addressKey;
    std::string_view modelKey;
    std::string_view remoteKey;
    std::string_view defaultAddress;
    /// Whether a listed model serves this use.
    bool (*serves)(std::string_view model);
    /// The consent switch's title, which a refused address names.
    std::string_view consent;
    /// What a server that lists none of them lacks, after "…respondeu em %@".
    std::string_view noModel;

    static const ModelServerUse assistant;
    static const ModelServerUse dictation;
};

inline constexpr ModelServerUse ModelServerUse::assistant{
    .addressKey = "assistantServer",
    .modelKey = "assistantModel",
    .remoteKey = "assistantRemoteServer",
    .defaultAddress = ModelServerAddress::defaultText,
    .serves = servesAnything,
    .consent = "Enviar os textos para fora deste computador",
    .noModel = ", mas não tem nenhum modelo.",
};

inline constexpr ModelServerUse ModelServerUse::dictation{
    .addressKey = "speechServer",
    .modelKey = "speechModel",
    .remoteKey = "speechRemoteServer",
    // Where the faster-whisper servers listen by default.
    .defaultAddress = "http://127.0.0.1:8000",
    .serves = transcribes,
    .consent = "Enviar o áudio para fora deste computador",
    .noModel = ", mas não tem nenhum modelo de transcrição (Whisper).",
};

}  // namespace skerrow
