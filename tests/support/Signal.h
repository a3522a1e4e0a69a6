#pragma once
// What a recording holds, by its signal: the power at given frequencies
// against the whole, and how alike the two channels are. Interleaved 16-bit
// stereo at 44100 Hz, as the card's output and the plug-in's stream carry.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sound {

constexpr double kRate = 44100;

struct Channels {
  std::vector<double> left, right;
};

// Frames [first, first + count) of the interleaved samples, scaled to [-1, 1].
inline Channels Split(const int16_t* pcm, size_t frames, size_t first = 0, size_t count = SIZE_MAX) {
  Channels c;
  size_t end = count == SIZE_MAX || first + count > frames ? frames : first + count;
  for (size_t i = first; i < end; ++i) {
    c.left.push_back(pcm[2 * i] / 32768.0);
    c.right.push_back(pcm[2 * i + 1] / 32768.0);
  }
  return c;
}

// Mean square.
inline double Power(const std::vector<double>& x) {
  double sum = 0;
  for (double v : x) sum += v * v;
  return x.empty() ? 0 : sum / x.size();
}

// The mean-square power of a sine at hz, estimated through a flat-top
// window (Goertzel) over pieces of about 93 ms, averaged: a tone of
// amplitude a gives a * a / 2 also when it lies a few hertz off, as it does
// when the recording's clock runs a little off the player's (0.2 % under
// Wine). The window's main lobe is five bins (54 Hz) either side: tones to
// tell apart lie further apart than that.
inline double TonePower(const std::vector<double>& x, double hz) {
  constexpr size_t kPiece = 4096;
  const double pi = 3.14159265358979323846;
  size_t n = x.size() < kPiece ? x.size() : kPiece, pieces = n < 2 ? 0 : x.size() / n;
  double coeff = 2 * std::cos(2 * pi * hz / kRate), sum = 0;
  for (size_t p = 0; p < pieces; ++p) {
    double s1 = 0, s2 = 0, windowSum = 0;
    for (size_t i = 0; i < n; ++i) {
      double phase = 2 * pi * i / (n - 1);
      double w = 0.21557895 - 0.41663158 * std::cos(phase) + 0.277263158 * std::cos(2 * phase) -
                 0.083578947 * std::cos(3 * phase) + 0.006947368 * std::cos(4 * phase);
      windowSum += w;
      double s = w * x[p * n + i] + coeff * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    double magnitude2 = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    double amplitude = 2 * std::sqrt(std::fmax(magnitude2, 0)) / windowSum;
    sum += amplitude * amplitude / 2;
  }
  return pieces ? sum / pieces : 0;
}

// The share of the channel's power that the tones carry (0 to about 1).
template <typename Tones>
double ToneShare(const std::vector<double>& x, const Tones& tonesHz) {
  double total = Power(x), tones = 0;
  for (auto hz : tonesHz)
    if (hz > 0) tones += TonePower(x, hz);
  return total > 0 ? tones / total : 0;
}
inline double ToneShare(const std::vector<double>& x, std::initializer_list<double> tonesHz) {
  return ToneShare<std::initializer_list<double>>(x, tonesHz);
}

// The median of a measure over the stretch's pieces: what most of it
// gives, whatever a short gap or click in it did. The whole stretch's
// measure when it is shorter than a piece.
template <typename Measure>
double MedianOverPieces(const std::vector<double>& x, size_t piece, Measure measure) {
  std::vector<double> values;
  for (size_t at = 0; at + piece <= x.size(); at += piece)
    values.push_back(measure(std::vector<double>(x.begin() + at, x.begin() + at + piece)));
  if (values.empty()) return measure(x);
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The median over pieces of 100 ms of the tones' share.
template <typename Tones>
double MostlyToneShare(const std::vector<double>& x, const Tones& tonesHz) {
  return MedianOverPieces(x, 4410, [&](const std::vector<double>& p) { return ToneShare(p, tonesHz); });
}

// Pearson correlation of the two channels (1: the same signal).
inline double Correlation(const Channels& c) {
  double ml = 0, mr = 0;
  size_t n = c.left.size();
  for (size_t i = 0; i < n; ++i) ml += c.left[i], mr += c.right[i];
  if (n == 0) return 0;
  ml /= n, mr /= n;
  double slr = 0, sll = 0, srr = 0;
  for (size_t i = 0; i < n; ++i) {
    double l = c.left[i] - ml, r = c.right[i] - mr;
    slr += l * r, sll += l * l, srr += r * r;
  }
  return sll > 0 && srr > 0 ? slr / std::sqrt(sll * srr) : 0;
}

}  // namespace sound
