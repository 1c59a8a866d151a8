/*
 * Checks the bytes and JSON that paired machines exchange, from the outside in: frames with a
 * length in front, the hello, and the message that carries sessions. Encoded values are read back
 * to show that nothing is lost, and hand-written text stands in for a peer that sends something
 * else. A decoder answers bad content with an empty result, while a frame past the cap throws.
 */
#include "PairedTestSupport.h"

#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Paired/FrameBuffer.h"
#include "SkerrowKit/Paired/MessageFields.h"
#include "SkerrowKit/Paired/PairWrap.h"
#include "SkerrowKit/Paired/PairedHello.h"
#include "SkerrowKit/Paired/PairedMessage.h"
#include "SkerrowKit/Paired/PairedWire.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

namespace skerrow {
namespace {

using test::wireErrorOf;

TEST(PairedWireTest, FramesAreReassembledWhateverTheChunks)
{
    const auto a = PairedWire::frame(bytesOf("hello"));
    const auto empty = PairedWire::frame({});
    // The length comes first as four bytes, highest byte first, and does not count itself.
    EXPECT_EQ(a, (Bytes{0, 0, 0, 5, 'h', 'e', 'l', 'l', 'o'}));

    FrameBuffer split;
    // The nine bytes arrive as 2, 2, 4 and 1, so the cuts fall inside the length, right after it
    // and before the last body byte. Nothing is handed on until that last byte is in.
    EXPECT_TRUE(split.append({a[0], a[1]}).empty());
    EXPECT_TRUE(split.append({a[2], a[3]}).empty());
    EXPECT_TRUE(split.append(Bytes(a.begin() + 4, a.end() - 1)).empty());
    EXPECT_EQ(split.append({a.back()}), std::vector<Bytes>{bytesOf("hello")});
    EXPECT_TRUE(split.data.empty());

    FrameBuffer joinedChunks;
    Bytes all = joined(joined(a, empty), joined(PairedWire::frame(bytesOf("x")), {0, 0}));
    // One chunk can complete several frames, and a frame of length 0 is still handed on as an
    // empty one. The two bytes left over are the start of another length and stay in the buffer
    // for the next chunk.
    EXPECT_EQ(joinedChunks.append(all), (std::vector<Bytes>{bytesOf("hello"), Bytes{}, bytesOf("x")}));
    EXPECT_EQ(joinedChunks.data, (Bytes{0, 0}));
}

TEST(PairedWireTest, TheCapIs32768BytesBothWays)
{
    // The cap applies to the body: 32768 bytes and the 4 of the length make 32772.
    EXPECT_EQ(PairedWire::frame(Bytes(32768, 1)).size(), 32772u);
    EXPECT_EQ(wireErrorOf([] { PairedWire::frame(Bytes(32769, 1)); }), WireError::oversized);
    FrameBuffer atCap;
    EXPECT_EQ(atCap.append(joined({0, 0, 0x80, 0x00}, Bytes(32768, 1))).size(), 1u);
    FrameBuffer past;
    // 0x8001 is 32769. Only the length has arrived, so the refusal does not wait for a body or
    // make room for one.
    EXPECT_EQ(wireErrorOf([&] { past.append({0, 0, 0x80, 0x01}); }), WireError::oversized);
    FrameBuffer huge;
    // The largest length four bytes can hold. Read as a signed number it would be -1 and pass a
    // check against the cap.
    EXPECT_EQ(wireErrorOf([&] { huge.append({0xff, 0xff, 0xff, 0xff}); }), WireError::oversized);
}

TEST(PairedHelloTest, RoundTripsAndCutsNamesOnBothEnds)
{
    const std::string longName(100, 'n');
    PairedHello hello(PairedHello::Mode::pair, "id-1", longName, {}, Bytes(32, 4));
    EXPECT_EQ(hello.v, 2);
    EXPECT_EQ(hello.name.size(), 80u);
    const auto encoded = hello.encoded();
    const auto o = MessageFields::object(encoded);
    EXPECT_EQ(o->at("nonce"), "") << "an empty nonce is an empty base64 text";
    EXPECT_FALSE(o->contains("pub")) << "absent bytes are left out, never null";
    // Equal because the constructor had already cut the name to 80, so decoding has nothing left
    // to cut.
    EXPECT_EQ(PairedHello::decode(encoded), hello);

    // A peer may not have cut its name, so decoding cuts it as well: all 50 x and the first 30 y
    // remain. The unknown field is ignored, and a null commit reads as an absent one.
    const auto arriving = PairedHello::decode(bytesOf(R"({"v":2,"mode":"session","id":"a","name":")" +
                                                      std::string(50, 'x') + std::string(50, 'y') +
                                                      R"(","nonce":"AAAA","extra":[1],"commit":null})"));
    ASSERT_TRUE(arriving);
    EXPECT_EQ(arriving->name, std::string(50, 'x') + std::string(30, 'y'));
    EXPECT_FALSE(arriving->commit);
    EXPECT_FALSE(arriving->pub);
    // Eighty emoji flags are eighty characters, whatever their bytes.
    std::string flags;
    for (int i = 0; i < 90; ++i) flags += "🇧🇷";
    // A flag is two code points and eight bytes, so the 80 that are kept take 640 bytes. A cut by
    // bytes or code points would keep fewer or split one.
    EXPECT_EQ(TextUnits::characterCount(PairedHello(PairedHello::Mode::session, "a", flags, {}).name), 80u);
}

TEST(PairedHelloTest, RefusesWhatIsNoHello)
{
    // In the hellos each text has one fault: an unknown mode, a field that is missing or of the
    // wrong type, or base64 with bad padding or a leading space. The base64 reader has to be
    // strict for the last two to fail.
    const char* bad[] = {
        R"({"v":2,"mode":"watch","id":"a","name":"n","nonce":""})",
        R"({"v":"2","mode":"pair","id":"a","name":"n","nonce":""})",
        R"({"v":2,"mode":"pair","name":"n","nonce":""})",
        R"({"v":2,"mode":"pair","id":7,"name":"n","nonce":""})",
        R"({"v":2,"mode":"pair","id":"a","name":"n","nonce":"QQ="})",
        R"({"v":2,"mode":"pair","id":"a","name":"n","nonce":"","pub":5})",
        R"({"v":2,"mode":"pair","id":"a","name":"n","nonce":"","commit":" QUJD"})",
        R"([{"v":2}])",
        "not json",
    };
    for (const char* text : bad) EXPECT_FALSE(PairedHello::decode(bytesOf(text))) << text;
    // Nested far past the reader's depth, inside the frame cap.
    std::string deep = R"({"v":2,"mode":"pair","id":"a","name":"n","nonce":"","x":)" + std::string(5000, '[') +
                       std::string(5000, ']') + "}";
    // The 10000 brackets fit within the 32768 bytes of a frame and are balanced, so neither the
    // cap nor the syntax stops them. Only the limit on depth does.
    EXPECT_FALSE(PairedHello::decode(bytesOf(deep)));
    EXPECT_FALSE(PairWrap::decode(bytesOf(R"({"wrap":"AAAA"})")));
}

TEST(RemoteSessionDTOTest, SharesADigestOfTheIdAndANonNegativeAge)
{
    AgentSession s;
    s.id = "3f2a-session";
    s.cwd = "/home/ana/" + std::string(90, 'p');
    s.state = AgentState::working;
    s.updatedAt = Date{1000};
    const RemoteSessionDTO dto(s, Date{1090.9});
    EXPECT_EQ(dto.id.size(), 16u);
    // Built at another time from the same session, so the id cannot depend on the clock.
    EXPECT_EQ(dto.id, RemoteSessionDTO(s, Date{5}).id);
    EXPECT_EQ(dto.id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(dto.id.find("3f2a"), std::string::npos);
    // Only the last part of the path is shared, cut from 90 characters to 80. The folders above
    // it, with the user's name in them, stay out.
    EXPECT_EQ(dto.project, std::string(80, 'p'));
    EXPECT_EQ(dto.state, 1);
    // 1090.9 - 1000 is 90.9, and the fraction is dropped.
    EXPECT_EQ(dto.ageSeconds, 90);
    EXPECT_EQ(RemoteSessionDTO(s, Date{900}).ageSeconds, 0) << "an update in the future is age 0";
    EXPECT_EQ(dto.aged(5).ageSeconds, 95);
    // A negative step leaves the age as it was, so a clock that goes back does not make a session
    // look fresher.
    EXPECT_EQ(dto.aged(-5).ageSeconds, 90);

    const PairedMessage message({dto, dto});
    const auto decoded = PairedMessage::decode(message.encoded());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->v, 2);
    EXPECT_EQ(decoded->sessions, message.sessions);
    // One session with its state as text makes the whole message unreadable. It is not passed on
    // with that session left out.
    EXPECT_FALSE(PairedMessage::decode(
        bytesOf(R"({"v":2,"sessions":[{"id":"a","project":"p","state":"1","agent":"x","ageSeconds":1}]})")));
    EXPECT_FALSE(PairedMessage::decode(bytesOf(R"({"v":2,"sessions":{}})")));
}

}  // namespace
}  // namespace skerrow
