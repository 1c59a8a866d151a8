/*
 * Turns the user's choice about the visualizer into its stored word and back, and decides from it
 * when to ask and when to listen. Stored text comes in through stored, where a missing or unknown
 * word means undecided, so a damaged setting leads back to the question and not to listening.
 */
#include "SkerrowKit/Features/Media/AudioVisualizerConsent.h"

namespace skerrow::AudioVisualizerConsents {

std::string_view rawValue(AudioVisualizerConsent consent)
{
    switch (consent) {
    case AudioVisualizerConsent::allowed: return "allowed";
    case AudioVisualizerConsent::declined: return "declined";
    case AudioVisualizerConsent::undecided: break;
    }
    return "undecided";
}

std::optional<AudioVisualizerConsent> fromRawValue(std::string_view raw)
{
    // Compares with rawValue so that each word is spelled once; a new enumerator must join this
    // list too, or its word reads back as nothing.
    for (const auto consent :
         {AudioVisualizerConsent::undecided, AudioVisualizerConsent::allowed, AudioVisualizerConsent::declined}) {
        if (rawValue(consent) == raw) return consent;
    }
    return std::nullopt;
}

AudioVisualizerConsent stored(std::optional<std::string_view> raw)
{
    return raw ? fromRawValue(*raw).value_or(AudioVisualizerConsent::undecided) : AudioVisualizerConsent::undecided;
}

bool shouldAsk(AudioVisualizerConsent consent, bool playing, bool reduceMotion)
{
    return consent == AudioVisualizerConsent::undecided && playing && !reduceMotion;
}

bool shouldListen(AudioVisualizerConsent consent, bool playing, bool visible, bool reduceMotion)
{
    return consent == AudioVisualizerConsent::allowed && playing && visible && !reduceMotion;
}

}  // namespace skerrow::AudioVisualizerConsents
