#include "SkerrowKit/Features/Assistant/ModelServerAddress.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(ModelServerAddress, readsWhatAUserWritesAndTellsThisComputerFromOthers)
{
    using Kind = ModelServerAddress::Kind;
    const struct {
        const char* text;
        bool valid;
        Kind kind = Kind::tcp;
        const char* host = "";
        int port = 0;
        bool local = false;
        const char* base = "";
        bool tls = false;
    } cases[] = {
        {"http://127.0.0.1:11434", true, Kind::tcp, "127.0.0.1", 11434, true},
        {" 127.0.0.1:8080/ ", true, Kind::tcp, "127.0.0.1", 8080, true},
        {"localhost:8080", true, Kind::tcp, "127.0.0.1", 8080, true},
        {"HTTP://LocalHost:8080/v1", true, Kind::tcp, "127.0.0.1", 8080, true},
        {"http://127.45.0.9:9", true, Kind::tcp, "127.45.0.9", 9, true},
        {"http://[::1]:11434", true, Kind::tcp, "::1", 11434, true},
        {"http://[0:0:0:0:0:0:0:1]:1", true, Kind::tcp, "0:0:0:0:0:0:0:1", 1, true},
        {"http://[::ffff:127.0.0.1]:1", true, Kind::tcp, "::ffff:127.0.0.1", 1, true},
        {"http://127.0.0.1", true, Kind::tcp, "127.0.0.1", 80, true},
        {"https://models.example.org/ollama/", true, Kind::tcp, "models.example.org", 443, false, "/ollama", true},
        {"192.168.1.20:11434", true, Kind::tcp, "192.168.1.20", 11434, false},
        {"http://0.0.0.0:11434", true, Kind::tcp, "0.0.0.0", 11434, false},
        {"http://127.0.0.1.example.org:1", true, Kind::tcp, "127.0.0.1.example.org", 1, false},
        {"http://localhost.example.org:1", true, Kind::tcp, "localhost.example.org", 1, false},
        {"http://[::2]:1", true, Kind::tcp, "::2", 1, false},
        {"unix:/run/user/1000/llama.sock", true, Kind::unixSocket, "", 0, true},
        {"unix:///tmp/s", true, Kind::unixSocket, "", 0, true},
        {"/tmp/llama.sock", true, Kind::unixSocket, "", 0, true},
        {"", false},
        {"   ", false},
        {"unix:relative.sock", false},
        {"ftp://127.0.0.1:21", false},
        {"http://user:secret@127.0.0.1:1", false},
        {"http://127.0.0.1:1/?x=1", false},
        {"http://127.0.0.1:0", false},
        {"http://127.0.0.1:70000", false},
        {"http://127.0.0.1:port", false},
        {"http://:8080", false},
        {"http://127.0.0.1 :8080", false},
    };
    for (const auto& c : cases) {
        const auto address = ModelServerAddress::parse(c.text);
        ASSERT_EQ(address.has_value(), c.valid) << c.text;
        if (!address) continue;
        EXPECT_EQ(address->kind, c.kind) << c.text;
        EXPECT_EQ(address->isLocal, c.local) << c.text;
        if (c.kind == Kind::unixSocket) continue;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
        EXPECT_EQ(address->basePath, c.base) << c.text;
        EXPECT_EQ(address->tls, c.tls) << c.text;
    }
}

TEST(ModelServerAddress, namesItselfForTheHostFieldAndMessages)
{
    EXPECT_EQ(ModelServerAddress::parse(ModelServerAddress::defaultText)->hostField(), "127.0.0.1:11434");
    EXPECT_EQ(ModelServerAddress::parse("http://[::1]:8080")->hostField(), "[::1]:8080");
    const auto socket = ModelServerAddress::parse("unix:/run/llama.sock");
    EXPECT_EQ(socket->socketPath, "/run/llama.sock");
    EXPECT_EQ(socket->hostField(), "localhost");
    EXPECT_EQ(socket->display(), "/run/llama.sock");
    EXPECT_FALSE(ModelServerAddress::parse("unix:/" + std::string(200, 'a')).has_value());
}
