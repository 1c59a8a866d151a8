// The configuration file "config.json": a file is read whole or refused with a message of its own (no other
// exception), and what is read is written back in a form that reads the same, in the file and in the preferences.
#include "SkerrowKit/Config/SkerrowConfig.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/fuzz/Fuzzing.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

SkerrowConfig throughPreferences(const SkerrowConfig& config)
{
    MemoryPreferences preferences;
    for (const auto& [key, value] : config.userDefaultsValues()) preferences.set(key, value);
    return SkerrowConfig(preferences);
}

void expectWrittenBack(const SkerrowConfig& config)
{
    const std::string encoded = config.encoded();
    const SkerrowConfig again = SkerrowConfig::parse(encoded);
    expect(again == config, "the file as written reads as another configuration");
    expect(again.encoded() == encoded, "writing the file read back changes it");

    // The preferences hold less than the file ("agenda" is "home" there): once carried over, a configuration
    // goes back and forth unchanged, or the sync between them would write without end.
    const SkerrowConfig carried = throughPreferences(config);
    expect(throughPreferences(carried) == carried, "the preferences and the file keep changing each other");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::text(data, size);
    try {
        const SkerrowConfig config = SkerrowConfig::parse(bytes);
        expect(!SkerrowConfig::duplicateTopLevelKey(bytes), "a file with a field twice is read");
        expectWrittenBack(config);
    } catch (const ConfigError& error) {
        expect(!error.message.empty(), "a refusal without a message");
    }

    // The configuration command sets one field from its command line.
    const auto key = SkerrowConfig::validKeys[size % SkerrowConfig::validKeys.size()];
    try {
        expectWrittenBack(SkerrowConfig().setting(key, bytes));
    } catch (const ConfigError& error) {
        expect(!error.message.empty(), "a refusal without a message");
    }
    return 0;
}
