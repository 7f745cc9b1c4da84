#include "platform/speech/SpeechChannel.h"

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

} // namespace

SpeechChannel::SpeechChannel(SpeechOutput output) : mOutput(output) {
    espeak_AUDIO_OUTPUT mode = output == SpeechOutput::Silent ? AUDIO_OUTPUT_SYNCHRONOUS : AUDIO_OUTPUT_PLAYBACK;
    int rate = espeak_Initialize(mode, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    mOpen = rate > 0;
    if (mOpen && output == SpeechOutput::Silent) espeak_SetSynthCallback(countSamples);
    if (mOpen) espeak_SetVoiceByName("en");
}

SpeechChannel::~SpeechChannel() {
    if (mOpen) {
        espeak_Cancel();
        espeak_Terminate();
    }
}

bool SpeechChannel::Speak(const std::string& utf8) {
    if (!mOpen || utf8.empty()) return false;
    std::string text = utf8.substr(0, kMaxSpeechText);
    espeak_ERROR e =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    return e == EE_OK;
}

void SpeechChannel::Stop() {
    if (mOpen) espeak_Cancel();
}

bool SpeechChannel::IsSpeaking() const { return mOpen && espeak_IsPlaying() == 1; }

std::size_t SpeechChannel::SamplesMade() const { return gSamples.load(); }

} // namespace qn::speech
