#include "SkerrowKit/Features/Assistant/LocalModelProbe.h"
#include "SkerrowKit/Support/Preferences.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace skerrow;
using State = TextAssist::ModelState;
using Outcome = LocalModelProbe::Outcome;

namespace {

LocalModelSettings settings(std::string model = {}, std::string address = std::string(ModelServerAddress::defaultText),
                            bool remote = false)
{
    return {std::move(address), std::move(model), remote};
}

LocalModelProbe listed(ModelDialect dialect, std::vector<std::string> models, std::string version = {})
{
    return {Outcome::listed, dialect, std::move(models), std::move(version)};
}

}  // namespace

TEST(LocalModelProbe, theStateFollowsWhatTheServerAnsweredAndWhatTheUserSet)
{
    const LocalModelProbe silent{Outcome::silent};
    const LocalModelProbe foreign{Outcome::foreign};
    const LocalModelProbe loading{Outcome::loading, ModelDialect::openAI};
    const struct {
        const char* name;
        LocalModelSettings settings;
        std::optional<LocalModelProbe> probe;
        LocalModelChoice expected;
    } cases[] = {
        {"nothing set, no answer yet", settings(), std::nullopt, {State::unsupported, ""}},
        {"nothing set, nothing there", settings(), silent, {State::unsupported, ""}},
        {"nothing set, another server", settings(), foreign, {State::unsupported, ""}},
        {"a model set, nothing there", settings("llama3.2"), silent, {State::appleIntelligenceOff, ""}},
        {"an address set, nothing there", settings({}, "127.0.0.1:8080"), silent, {State::appleIntelligenceOff, ""}},
        {"loading", settings(), loading, {State::modelNotReady, ""}},
        {"first listed",
         settings(),
         listed(ModelDialect::ollama, {"qwen2.5:3b", "llama3.2:latest"}),
         {State::available, "qwen2.5:3b"}},
        {"nothing pulled", settings(), listed(ModelDialect::ollama, {}), {State::modelNotReady, ""}},
        {"the chosen one",
         settings("llama3.2:latest"),
         listed(ModelDialect::ollama, {"qwen2.5:3b", "llama3.2:latest"}),
         {State::available, "llama3.2:latest"}},
        {"ollama's latest",
         settings("llama3.2"),
         listed(ModelDialect::ollama, {"llama3.2:latest"}),
         {State::available, "llama3.2"}},
        {"not pulled",
         settings("mistral"),
         listed(ModelDialect::ollama, {"llama3.2:latest"}),
         {State::modelNotReady, ""}},
        {"no latest for the others",
         settings("llama3.2"),
         listed(ModelDialect::openAI, {"llama3.2:latest"}),
         {State::modelNotReady, ""}},
        {"remote refused",
         settings({}, "192.168.1.2:11434"),
         listed(ModelDialect::ollama, {"a"}),
         {State::appleIntelligenceOff, ""}},
        {"remote allowed",
         settings({}, "192.168.1.2:11434", true),
         listed(ModelDialect::ollama, {"a"}),
         {State::available, "a"}},
        {"no address", settings({}, "ftp://x"), listed(ModelDialect::ollama, {"a"}), {State::appleIntelligenceOff, ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalModelStatus::choose(c.settings, c.probe), c.expected) << c.name;
    }
}

TEST(LocalModelProbe, theTestSaysWhatAnsweredAndWhatWillBeUsed)
{
    const struct {
        LocalModelSettings settings;
        std::optional<LocalModelProbe> probe;
        const char* expected;
    } cases[] = {
        {settings(), LocalModelProbe{Outcome::silent}, "Nada respondeu em 127.0.0.1:11434."},
        {settings(), std::nullopt, "Nada respondeu em 127.0.0.1:11434."},
        {settings(), LocalModelProbe{Outcome::foreign},
         "Algo respondeu em 127.0.0.1:11434, mas não é um servidor de modelos."},
        {settings({}, "unix:/run/l.sock"), LocalModelProbe{Outcome::loading, ModelDialect::openAI},
         "O servidor em /run/l.sock respondeu, mas ainda está carregando o modelo."},
        {settings(), listed(ModelDialect::ollama, {"qwen2.5:3b", "llama3.2:latest"}, "0.5.7"),
         "Ollama 0.5.7 respondeu em 127.0.0.1:11434, com 2 modelos. Vai usar qwen2.5:3b, o primeiro da lista."},
        {settings("llama3.2"), listed(ModelDialect::ollama, {"llama3.2:latest"}),
         "Ollama respondeu em 127.0.0.1:11434, com 1 modelo. Vai usar llama3.2."},
        {settings("mistral", "127.0.0.1:8080"), listed(ModelDialect::openAI, {"gemma.gguf"}, "llama.cpp"),
         "Um servidor compatível com OpenAI (llama.cpp) respondeu em 127.0.0.1:8080, com 1 modelo. O modelo mistral "
         "não está nele."},
        {settings(), listed(ModelDialect::ollama, {}, "0.6.0"),
         "Ollama 0.6.0 respondeu em 127.0.0.1:11434, mas não tem nenhum modelo."},
        {settings({}, "10.0.0.5:11434"), std::nullopt,
         "Esse endereço é de outra máquina: ligue \"Enviar os textos para fora deste computador\" para usá-lo."},
        {settings({}, "http://x:1/?q"), std::nullopt,
         "Esse endereço não serve. Escreva, por exemplo, http://127.0.0.1:11434 ou unix:/caminho/do/socket."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalModelStatus::report(c.settings, c.probe), c.expected) << c.settings.address;
    }
}

TEST(LocalModelProbe, dictationsServerHasItsOwnKeysDefaultAndConsent)
{
    const MemoryPreferences none;
    const LocalModelSettings fresh = LocalModelSettings::read(none, ModelServerUse::dictation);
    EXPECT_EQ(fresh.address, "http://127.0.0.1:8000");
    EXPECT_FALSE(fresh.configured());
    const MemoryPreferences set(nlohmann::json{{"assistantServer", "localhost:9"},
                                               {"speechServer", "10.0.0.5:8080"},
                                               {"speechRemoteServer", false},
                                               {"assistantRemoteServer", true}});
    const LocalModelSettings remote = LocalModelSettings::read(set, ModelServerUse::dictation);
    EXPECT_EQ(remote.address, "10.0.0.5:8080") << "not the assistant's";
    EXPECT_TRUE(remote.refused()) << "the assistant's consent is not the audio's";
    EXPECT_EQ(LocalModelStatus::report(remote, std::nullopt),
              "Esse endereço é de outra máquina: ligue \"Enviar o áudio para fora deste computador\" para usá-lo.");
    EXPECT_EQ(LocalModelStatus::report(fresh, listed(ModelDialect::openAI, {})),
              "Um servidor compatível com OpenAI respondeu em 127.0.0.1:8000, mas não tem nenhum modelo de transcrição "
              "(Whisper).");
}

TEST(LocalModelProbe, transcriptionModelsAreKnownByTheirNames)
{
    for (const char* model : {"whisper-1", "Systran/faster-whisper-small", "ggml-large-v3.bin (Whisper)",
                              "gpt-4o-mini-transcribe", "deepdml/faster-whisper-large-v3-turbo-ct2"})
        EXPECT_TRUE(transcribes(model)) << model;
    for (const char* model : {"llama3.2:latest", "tts-1", "kokoro", "text-embedding-3-small", ""})
        EXPECT_FALSE(transcribes(model)) << model;
}

TEST(LocalModelProbe, settingsReadTheirKeysWithTheirFallbacks)
{
    EXPECT_EQ(LocalModelSettings::read(MemoryPreferences()), settings());
    EXPECT_FALSE(settings().configured());
    const MemoryPreferences set(nlohmann::json{
        {"assistantServer", " localhost:8080 "}, {"assistantModel", " llama3.2 "}, {"assistantRemoteServer", true}});
    EXPECT_EQ(LocalModelSettings::read(set), settings("llama3.2", " localhost:8080 ", true));
    EXPECT_TRUE(LocalModelSettings::read(set).configured());
    const MemoryPreferences blank(nlohmann::json{{"assistantServer", "  "}, {"assistantRemoteServer", "yes"}});
    EXPECT_EQ(LocalModelSettings::read(blank), settings());
}
