/*
 * Builds the whole file in memory, a 44-byte header and then two bytes a sample, and only then
 * touches the disk.
 */
#include "platform/services/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace eng {

namespace {

void putLe(std::string& out, uint32_t value, int bytes) {
  // Lowest byte first whatever the machine's own order: 16 in four bytes is 10 00 00 00 in hex.
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

int16_t toPcm16(float s) {
  // clamp lets NaN through and lround has no defined result for it, so it becomes silence.
  if (std::isnan(s)) return 0;
  // One scale for both signs: -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
  return int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

Result<void> writeWavFile(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
  if (sampleRate <= 0) return fail("a sample rate must be positive");
  // The format's sizes are 32 bits: about 27 hours at 22 kHz.
  if (samples.size() > (UINT32_MAX - 44) / 2) return fail("too long for a WAV file");
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // Counts what follows this field: 100 samples make 200 data bytes and a size of 236.
  putLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  putLe(out, 16, 4);  // the format block's size
  putLe(out, 1, 2);   // PCM
  putLe(out, 1, 2);   // one channel
  putLe(out, uint32_t(sampleRate), 4);
  putLe(out, uint32_t(sampleRate) * 2, 4);  // bytes a second
  putLe(out, 2, 2);                         // bytes a frame
  putLe(out, 16, 2);                        // bits a sample
  out += "data";
  putLe(out, dataBytes, 4);
  for (float s : samples) putLe(out, uint32_t(uint16_t(toPcm16(s))), 2);

  std::filesystem::path partial = path;
  // Appended to the full name, so "a.wav" is written as "a.wav.partial" in the same folder.
  partial += ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file) return fail("cannot write " + partial.string());
    file.write(out.data(), std::streamsize(out.size()));
    // Pushes out buffered bytes so that a write error shows before the rename.
    file.flush();
    if (!file) {
      file.close();
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return fail("cannot write " + partial.string());
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return fail("cannot write " + path.string() + ": " + ec.message());
  }
  return {};
}

}  // namespace eng
