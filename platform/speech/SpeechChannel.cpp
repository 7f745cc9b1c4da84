#include "platform/speech/SpeechChannel.h"

#include "platform/SystemLibrary.h"

#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <cstring>

namespace qn::speech {

std::unique_ptr<SpeechChannel> gCurSpeechChannel;

namespace {

std::atomic<std::size_t> gSamples{0};
// The longest text handed to the synthesiser at once.
constexpr std::size_t kMaxSpeechText = 64 * 1024;

int countSamples(short*, int count, espeak_EVENT*) {
    if (count > 0) gSamples += std::size_t(count);
    return 0;
}

// The synthesiser, loaded when speech is first asked for: the library and the
// sound libraries it needs cost every start a noticeable time otherwise.
struct Espeak {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    decltype(&espeak_Cancel) cancel = nullptr;
    decltype(&espeak_IsPlaying) isPlaying = nullptr;
    decltype(&espeak_Terminate) terminate = nullptr;
};

// Null when the library or one of its functions is missing (no speech then).
const Espeak* espeak() {
    static const Espeak* loaded = []() -> const Espeak* {
        // Kept loaded for the rest of the run: its audio thread may outlive a channel.
        qn::platform::SystemLibrary lib("libespeak-ng.so.1");
        static Espeak e;
        lib.Bind(e.initialize, "espeak_Initialize");
        lib.Bind(e.setSynthCallback, "espeak_SetSynthCallback");
        lib.Bind(e.setVoiceByName, "espeak_SetVoiceByName");
        lib.Bind(e.synth, "espeak_Synth");
        lib.Bind(e.cancel, "espeak_Cancel");
        lib.Bind(e.isPlaying, "espeak_IsPlaying");
        lib.Bind(e.terminate, "espeak_Terminate");
        return lib.Complete() ? &e : nullptr;
    }();
    return loaded;
}

} // namespace

SpeechChannel::SpeechChannel(SpeechOutput output) : mOutput(output) {
    const Espeak* e = espeak();
    if (!e) return;
    espeak_AUDIO_OUTPUT mode = output == SpeechOutput::Silent ? AUDIO_OUTPUT_SYNCHRONOUS : AUDIO_OUTPUT_PLAYBACK;
    int rate = e->initialize(mode, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    mOpen = rate > 0;
    if (mOpen && output == SpeechOutput::Silent) e->setSynthCallback(countSamples);
    if (mOpen) e->setVoiceByName("en");
}

SpeechChannel::~SpeechChannel() {
    if (mOpen) {
        espeak()->cancel();
        espeak()->terminate();
    }
}

bool SpeechChannel::Speak(const std::string& utf8) {
    if (!mOpen || utf8.empty()) return false;
    std::string text = utf8.substr(0, kMaxSpeechText);
    espeak_ERROR e =
        espeak()->synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    return e == EE_OK;
}

void SpeechChannel::Stop() {
    if (mOpen) espeak()->cancel();
}

bool SpeechChannel::IsSpeaking() const { return mOpen && espeak()->isPlaying() == 1; }

std::size_t SpeechChannel::SamplesMade() const { return gSamples.load(); }

} // namespace qn::speech
