#pragma once
// Speaking text with espeak-ng.  One channel at a time speaks; Stop ends
// the speech at once and leaves the channel open.  For tests and batch runs
// a channel can synthesise without a sound device and count what it made.
#include <cstddef>
#include <memory>
#include <string>

namespace qn::speech {

enum class SpeechOutput { Sound, Silent };

class SpeechChannel {
public:
    // False from IsOpen when espeak-ng has no voice data or no sound device.
    explicit SpeechChannel(SpeechOutput output = SpeechOutput::Sound);
    ~SpeechChannel();
    SpeechChannel(const SpeechChannel&) = delete;
    SpeechChannel& operator=(const SpeechChannel&) = delete;

    bool IsOpen() const { return mOpen; }
    // Speaks UTF-8 text (returns at once with sound, after synthesis when silent).
    bool Speak(const std::string& utf8);
    void Stop();
    bool IsSpeaking() const;
    // Samples made so far (silent channels).
    std::size_t SamplesMade() const;

private:
    bool mOpen = false;
    SpeechOutput mOutput;
};

// The channel of the speak command, or null (the shell owns it).
extern std::unique_ptr<SpeechChannel> gCurSpeechChannel;

} // namespace qn::speech
