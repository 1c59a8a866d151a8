// The preferences file, which other programs may edit: an object is taken as it stands and anything else leaves
// the store empty, every value keeps its type through a write and a read, and stored data reads back as written.
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Preferences.h"

#include "tests/fuzz/Fuzzing.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

nlohmann::json valuesOf(const Preferences& preferences)
{
    nlohmann::json values = nlohmann::json::object();
    for (const auto& key : preferences.keys()) values[key] = *preferences.object(key);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::text(data, size);
    // A file that stays invalid is set aside beside it: each input gets a folder of its own.
    const auto folder = fuzz::scratch() / "preferences";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "preferences.json").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));

    JsonFilePreferences preferences(path);
    const auto object = parseJSONObject(bytes);
    expect(valuesOf(preferences) == (object ? *object : nlohmann::json::object()),
           "the store holds other values than the file");
    if (object) {
        expect(preferences.reload() == JsonFilePreferences::Reload::unchanged, "a file read and left alone changed");
    }

    for (const auto& key : preferences.keys()) {
        if (const auto stored = preferences.data(key)) {
            const nlohmann::json value = Preferences::dataValue(*stored);
            MemoryPreferences again;
            again.set(key, value);
            expect(again.data(key) == stored, "stored data reads back as other bytes");
        }
    }

    // A write keeps every value of another program as it was, its type included.
    preferences.set("brimlet.fuzz", true);
    expect(preferences.lastWriteError().empty(), "the file could not be written");
    JsonFilePreferences reread(path);
    expect(valuesOf(reread) == valuesOf(preferences), "the file written reads back as other values");
    return 0;
}
