// Sound effects and the background tune, synthesised and written as Ogg Vorbis.
#pragma once

#include <string>
#include <vector>

namespace resgen {

constexpr int kSampleRate = 22050;

// Mono samples in -1..1 for an effect kind (right, lose, time, pass, unpass,
// whoosh, click); empty for an unknown kind.
std::vector<float> synthEffect(const std::string& kind);
// A looping tune of about `seconds`, cut to whole bars; its tail wraps to the start.
std::vector<float> synthMusic(double seconds);

bool writeOgg(const std::string& path, const std::vector<float>& samples, std::string& error);

}  // namespace resgen
