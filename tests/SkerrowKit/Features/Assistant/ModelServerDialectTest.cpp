#include "SkerrowKit/Features/Assistant/ModelServerDialect.h"
#include "SkerrowKit/Support/Json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace skerrow;
using TextAssist::ModelError;

TEST(ModelServerDialect, aChatCarriesTheInstructionsAndThePromptAndNothingElse)
{
    const auto body = parseJSONObject(ModelServerDialect::chatBody("llama3.2", "Seja breve.", "TEXTO:\n\"oi\"\n"));
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, nlohmann::json::parse(R"({"model":"llama3.2","stream":true,"messages":[
        {"role":"system","content":"Seja breve."},{"role":"user","content":"TEXTO:\n\"oi\"\n"}]})"));
}

TEST(ModelServerDialect, listsReadEachDialectAndLeaveOutWhatCannotBeShown)
{
    EXPECT_EQ(ModelServerDialect::models(ModelDialect::ollama,
                                         R"({"models":[{"name":"llama3.2:latest","size":1},{"name":""},{"size":2},
                                             {"name":"bad\u0007name"},"x",{"name":"qwen2.5:3b"}]})"),
              (std::vector<std::string>{"llama3.2:latest", "qwen2.5:3b"}));
    EXPECT_EQ(ModelServerDialect::models(ModelDialect::openAI,
                                         R"({"object":"list","data":[{"id":"gemma.gguf","owned_by":"llamacpp"}]})"),
              (std::vector<std::string>{"gemma.gguf"}));
    EXPECT_EQ(ModelServerDialect::models(ModelDialect::openAI, R"({"models":[{"name":"a"}]})"), std::nullopt);
    EXPECT_EQ(ModelServerDialect::models(ModelDialect::ollama, "<html>"), std::nullopt);
    EXPECT_EQ(ModelServerDialect::version(R"({"version":"0.5.7"})"), "0.5.7");
    EXPECT_EQ(ModelServerDialect::version(R"({"error":"not found"})"), std::nullopt);
}

TEST(ModelServerDialect, errorRepliesNameTheContextOrAnotherError)
{
    const struct {
        const char* body;
        const char* message;
        ModelError error;
    } cases[] = {
        {R"({"error":"model \"mistral\" not found, try pulling it first"})",
         "model \"mistral\" not found, try pulling it first", ModelError::otherGeneration},
        {R"({"error":{"code":400,"message":"the request exceeds the available context size, try increasing it","type":"exceed_context_size_error"}})",
         "the request exceeds the available context size, try increasing it exceed_context_size_error",
         ModelError::contextExceeded},
        {"Internal Server Error", "Internal Server Error", ModelError::otherGeneration},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ModelServerDialect::errorMessage(c.body), c.message);
        EXPECT_EQ(ModelServerDialect::error(ModelServerDialect::errorMessage(c.body)), c.error) << c.body;
    }
}
