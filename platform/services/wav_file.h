#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/result.h"

namespace eng {

// A mono 16-bit PCM WAV file of `samples` (-1..1, anything beyond taken to the nearest
// end) at `sampleRate`; written beside the target and renamed over it, so a failed write
// leaves no half file.
Result<void> writeWavFile(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

}  // namespace eng
