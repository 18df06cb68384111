// Writes the move sound: a short wooden knock, synthesised so that the
// program ships no recorded audio and every build gives the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Little-endian: the low byte first, as the WAV format stores its integers.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}
// The low 16 bits go first, which keeps the 32-bit value little-endian.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
    return 2;
  }
  constexpr int Rate = 44100;
  // 44100 × 12 / 100 = 5292 samples.
  constexpr int Samples = Rate * 12 / 100;  // 120 ms
  constexpr double Pi = 3.14159265358979323846;

  std::vector<int16_t> pcm(Samples);
  uint32_t noise = 12345;  // a fixed seed: the same knock every build
  for (int i = 0; i < Samples; ++i) {
    const double t = double(i) / Rate;
    // A linear congruential step. The top 24 bits give hiss in [−0.5, 0.5) that dies away far
    // faster than the tones.
    noise = noise * 1664525u + 1013904223u;
    const double hiss = (double(noise >> 8) / double(1u << 24) - 0.5) * std::exp(-t * 400.0);
    const double body = 0.7 * std::sin(2 * Pi * 520.0 * t) * std::exp(-t * 38.0) +
                        0.3 * std::sin(2 * Pi * 1270.0 * t) * std::exp(-t * 70.0);
    // A linear fade-in over the first 40 samples, so the sound does not start with a click.
    const double attack = std::min(1.0, t * Rate / 40.0);
    // attack ≤ 1, the body ≤ 0.7 + 0.3 = 1 and half the hiss ≤ 0.25, so the peak is at most 1.25 ×
    // 26000 = 32500. That fits in int16.
    pcm[i] = static_cast<int16_t>(std::lround(26000.0 * attack * (body + 0.5 * hiss)));
  }

  std::vector<uint8_t> out;
  // 5292 samples × 2 bytes = 10584 bytes of sample data.
  const uint32_t dataBytes = Samples * 2;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the fmt chunk and
  // 8 for the data header, so 36 plus the data.
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, Rate);
  // Bytes per second for mono 16-bit, followed by 2 bytes per frame and 16 bits per sample.
  Put32(out, Rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));

  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
