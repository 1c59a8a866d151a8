/*
 * Decides whether dictation can start and how its transcript joins existing text. The recogniser's
 * state and the two permissions go into availability, which reduces them to one value; canStart
 * and reason both read that value, so the decision and the sentence shown stay in step. Nothing
 * here keeps state, so a changed permission shows up once availability is called again.
 */
#include "SkerrowKit/Features/Camera/VoiceDictation.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::VoiceDictation {

std::string noMicrophoneReason() { return L("Nenhum microfone encontrado."); }

Availability availability(bool recognizerExists, bool recognizerAvailable, bool onDeviceSupported, Permission speech,
                          Permission microphone)
{
    if (!recognizerExists) return Availability::unsupportedLanguage;
    if (!onDeviceSupported) return Availability::noOnDeviceRecognition;
    if (speech == Permission::restricted || microphone == Permission::restricted) return Availability::restricted;
    if (speech == Permission::denied) return Availability::speechDenied;
    if (microphone == Permission::denied) return Availability::microphoneDenied;
    // Ranked below the denials: a denied microphone with a busy recogniser gives microphoneDenied,
    // a problem that trying again would not solve.
    if (!recognizerAvailable) return Availability::recognizerBusy;
    if (speech == Permission::notDetermined || microphone == Permission::notDetermined) {
        return Availability::needsPermission;
    }
    return Availability::ready;
}

bool canStart(Availability availability)
{
    // A permission still to be asked for does not block the start; reason stays silent for the
    // same two values.
    return availability == Availability::ready || availability == Availability::needsPermission;
}

std::optional<std::string> reason(Availability availability)
{
    switch (availability) {
    case Availability::ready:
    case Availability::needsPermission: return std::nullopt;
    case Availability::unsupportedLanguage: return L("O reconhecimento de voz não existe para o idioma do sistema.");
    case Availability::noOnDeviceRecognition:
        return L("Este computador não tem reconhecimento de voz local para este idioma. O áudio nunca vai para a "
                 "rede.");
    case Availability::speechDenied:
        return L("Reconhecimento de fala negado. Libere nas configurações de privacidade do sistema.");
    case Availability::microphoneDenied:
        return L("Microfone negado. Libere nas configurações de privacidade do sistema.");
    case Availability::restricted: return L("Voz bloqueada neste computador (restrição do sistema).");
    case Availability::recognizerBusy: return L("O reconhecimento de voz está indisponível agora. Tente de novo.");
    }
    return std::nullopt;
}

std::string merged(const std::string& base, const std::string& transcript)
{
    const std::string words = TextUnits::trimmed(transcript);
    // A blank transcript returns the base untouched, without a trailing space.
    if (words.empty()) return base;
    if (base.empty()) return words;
    if (base.back() == ' ' || base.back() == '\n') return base + words;
    return base + " " + words;
}

// A NaN rate is refused too, because its comparison with zero is false.
bool inputUsable(double sampleRate, std::uint32_t channelCount) { return sampleRate > 0 && channelCount != 0; }

}  // namespace skerrow::VoiceDictation
