/*
 * Classifies audio sinks by how they are connected, picks a symbol for each output and prepares
 * the list of outputs to show. `SinkTraits::transport` derives the transport from the sink's
 * properties, port and driver; `symbol` turns a transport and a name into an icon, and `listed`
 * uses the transport to put built-in outputs first. Name and property matching works on
 * lower-cased copies.
 */
#include "SkerrowKit/Features/Media/AudioOutput.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace skerrow {
namespace {

// Works byte by byte, so it suits the ASCII words matched here. The lambda takes an unsigned char
// because `tolower` is undefined for negative values.
std::string lowered(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// True for an empty text too, so `listed` drops devices without a name.
bool isBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

std::string_view AudioOutput::symbol(AudioTransport transport, std::string_view name)
{
    const std::string lower = lowered(name);
    // Tested before the transport, since otherwise AirPods connected over Bluetooth would get the
    // plain headphones symbol.
    if (contains(lower, "airpods")) return "airpods";
    switch (transport) {
    case AudioTransport::builtIn: return "laptopcomputer";
    case AudioTransport::displayPort:
    case AudioTransport::hdmi: return "display";
    case AudioTransport::airPlay: return "airplayaudio";
    case AudioTransport::bluetooth: return "headphones";
    default: break;
    }
    // Reached only by transports without a symbol of their own, such as USB: there a name like
    // "USB Headset" decides, and anything else is a speaker.
    if (contains(lower, "fone") || contains(lower, "headphone") || contains(lower, "headset")) return "headphones";
    return "hifispeaker";
}

std::vector<AudioOutput> AudioOutput::listed(const std::vector<AudioOutput>& devices, const std::string& locale)
{
    std::vector<AudioOutput> kept;
    for (const AudioOutput& device : devices) {
        if (device.outputChannels > 0 && !isBlank(device.name)) kept.push_back(device);
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(locale.c_str()), status));
    // Secondary strength: letter case does not count, accents do.
    if (collator) collator->setStrength(icu::Collator::SECONDARY);
    // The order is built-in outputs first, then by name under the locale's rules. If the collator
    // could not be made, lower-cased bytes are compared instead, so the list is still sorted.
    const auto before = [&](const AudioOutput& a, const AudioOutput& b) {
        const bool aBuiltIn = a.transport == AudioTransport::builtIn;
        const bool bBuiltIn = b.transport == AudioTransport::builtIn;
        if (aBuiltIn != bBuiltIn) return aBuiltIn;
        if (!collator || U_FAILURE(status)) return lowered(a.name) < lowered(b.name);
        UErrorCode compared = U_ZERO_ERROR;
        return collator->compareUTF8(a.name, b.name, compared) == UCOL_LESS;
    };
    // Names that differ only in letter case compare equal, and the stable sort keeps them in the
    // order they came.
    std::stable_sort(kept.begin(), kept.end(), before);
    return kept;
}

// The first match wins, so the order of the tests matters. The bus comes before the port, so a USB
// device stays USB whatever its port is called. HDMI and DisplayPort come before the built-in
// tests, so a PCI card playing through "hdmi-output-0" counts as HDMI, while the same card on
// "analog-output-speaker" is built in.
AudioTransport SinkTraits::transport() const
{
    const auto property = [this](const char* key) {
        const auto found = properties.find(key);
        // A missing property reads as empty text, which matches none of the words below, so absent
        // keys simply fall through to the next test.
        return found == properties.end() ? std::string() : lowered(found->second);
    };
    const std::string bus = property("device.bus");
    const std::string api = property("device.api");
    const std::string port = lowered(activePort);
    const std::string factory = property("factory.name");
    if (bus == "bluetooth" || api == "bluez5") return AudioTransport::bluetooth;
    if (bus == "usb") return AudioTransport::usb;
    if (contains(port, "hdmi")) return AudioTransport::hdmi;
    if (contains(port, "displayport") || contains(port, "-dp")) return AudioTransport::displayPort;
    if (api == "raop" || contains(driver, "raop")) return AudioTransport::airPlay;
    if (contains(driver, "combine")) return AudioTransport::aggregate;
    if (property("device.form_factor") == "internal") return AudioTransport::builtIn;
    if (bus == "pci" && port.starts_with("analog-output")) return AudioTransport::builtIn;
    if (contains(driver, "null-sink") || contains(factory, "null-audio-sink") ||
        property("device.class") == "abstract" || property("device.class") == "filter")
        return AudioTransport::virtual_;
    return AudioTransport::other;
}

}  // namespace skerrow
