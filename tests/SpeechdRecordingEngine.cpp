// An engine for the module's protocol tests, with no synthesizer: it writes down each message
// and its settings, and answers with made-up audio (100 samples per byte of text) and the
// marks of the text, in order. Used by tests/SpeechdModule_test.cpp and the protocol fuzz
// target.
#include "tests/SpeechdRecordingEngine.h"

#include <vector>

namespace lofivox::speechd {

RecordingEngine recordingEngine;

bool engineInit(std::string& error) {
  if (!recordingEngine.initFails) return true;
  error = "no synthesizer here";
  return false;
}

int engineSampleRate() {
  return 22050;
}

std::vector<VoiceEntry> engineVoices() {
  return {{"classic", "en", "none"}, {"second", "en", "none"}};
}

bool engineHasLanguage(std::string_view language) {
  return language == "en";
}

namespace {

const char* const KindNames[] = {"text", "char", "key", "icon"};

bool sayRun(std::string_view run, const SpeechOutput& output) {
  if (run.empty()) return true;
  std::vector<int16_t> samples(run.size() * RecordingEngine::SamplesPerByte);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(i * 2731);  // every byte value, LF and escape included
  }
  return output.audio(samples.data(), samples.size());
}

}  // namespace

void engineSpeak(MessageKind kind, std::string_view text, const Settings& s,
                 const SpeechOutput& output) {
  recordingEngine.messages.push_back(
      std::string(KindNames[static_cast<int>(kind)]) + " [" + std::string(text) +
      "] rate=" + std::to_string(s.rate) + " pitch=" + std::to_string(s.pitch) +
      " volume=" + std::to_string(s.volume) + " voice=" + s.voiceType +
      " synthesis=" + s.synthesisVoice + " language=" + s.language + " punctuation=" +
      std::to_string(static_cast<int>(s.punctuation)) + " spelling=" + std::to_string(s.spelling) +
      " capitals=" + std::to_string(static_cast<int>(s.capitals)));
  // Marks written as <mark name="NAME"/>, the way the server writes them.
  constexpr std::string_view Open = "<mark name=\"";
  size_t at = 0;
  for (;;) {
    const size_t mark = text.find(Open, at);
    if (mark == std::string_view::npos) break;
    const size_t nameEnd = text.find('"', mark + Open.size());
    if (nameEnd == std::string_view::npos) break;
    if (!sayRun(text.substr(at, mark - at), output)) return;
    if (!output.mark(text.substr(mark + Open.size(), nameEnd - mark - Open.size()))) return;
    at = text.find('>', nameEnd);
    at = at == std::string_view::npos ? text.size() : at + 1;
  }
  sayRun(text.substr(at), output);
}

}  // namespace lofivox::speechd
