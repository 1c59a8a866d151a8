#pragma once

#include "SkerrowKit/Features/Assistant/TextAssist.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The two ways a model server on this computer is spoken to: Ollama's own API, and the OpenAI-compatible one of
/// llama.cpp's server and the others.
enum class ModelDialect { ollama, openAI };

/// What each dialect's requests and replies look like, apart from the streamed answer (`ModelAnswerReader`).
namespace ModelServerDialect {

/// Only Ollama answers it, so it tells the two apart, and names its version.
inline constexpr std::string_view versionPath = "/api/version";
std::string_view listPath(ModelDialect dialect);
std::string_view chatPath(ModelDialect dialect);

/// A streamed chat of one request, the same in both dialects: the feature's instructions as the system message,
/// the prompt as the user's; every generation option is left to the server.
std::string chatBody(std::string_view model, std::string_view instructions, std::string_view prompt);

/// The version in Ollama's reply to `versionPath`; nothing for a body of another shape.
std::optional<std::string> version(std::string_view body);
/// The models' names, in the server's order; nothing for a body of another shape.
std::optional<std::vector<std::string>> models(ModelDialect dialect, std::string_view body);
/// Whether the list holds the model; Ollama reads a name without a tag as its "latest".
bool lists(ModelDialect dialect, const std::vector<std::string>& models, std::string_view model);

/// The message of an error reply of either dialect ({"error": "…"} or {"error": {"message": "…"}}), else the
/// body itself.
std::string errorMessage(std::string_view body);
/// How a server's error ends a request: a prompt past the model's context, or a generation error of another kind.
TextAssist::ModelError error(std::string_view message);

}  // namespace ModelServerDialect
}  // namespace skerrow
