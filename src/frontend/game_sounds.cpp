#include "frontend/game_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_clip.h"

namespace game {
namespace {

constexpr double kRate = GameSounds::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

enum class Wave { Sine, Triangle, Square, Saw };

double wave(Wave shape, double phase) {
  const double p = phase - std::floor(phase);
  switch (shape) {
    case Wave::Sine:
      return std::sin(kTwoPi * p);
    case Wave::Triangle:
      return 4.0 * std::abs(p - 0.5) - 1.0;
    case Wave::Square:
      return p < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
      return 2.0 * p - 1.0;
  }
  return 0;
}

// Equal temperament from A4 = 440 Hz; 0 is A4.
double note(int semitonesFromA4) {
  return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A mono buffer that voices are mixed into, in seconds.
class Mix {
 public:
  explicit Mix(double seconds) : samples_(static_cast<std::size_t>(seconds * kRate) + 1, 0.0) {}

  // A tone gliding from `from` to `to` Hz, with a short attack and an exponential decay.
  void tone(double start, double length, double from, double to, Wave shape, double volume,
            double decay, double attack = 0.005) {
    double phase = 0;
    forRange(start, length, [&](std::size_t i, double t) {
      const double f = from + (to - from) * (t / length);
      phase += f / kRate;
      samples_[i] += volume * envelope(t, length, attack, decay) * wave(shape, phase);
    });
  }

  // A tone with a few harmonics, for brass and bells.
  void rich(double start, double length, double frequency, double volume, double decay,
            std::span<const double> harmonics, double attack = 0.01) {
    for (std::size_t h = 0; h < harmonics.size(); ++h) {
      const double f = frequency * static_cast<double>(h + 1);
      if (f < kRate / 2) {
        tone(start, length, f, f, Wave::Sine, volume * harmonics[h], decay, attack);
      }
    }
  }

  // Noise through a one-pole filter whose corner rises with `brightness` (0 to 1): up to 0.5 the
  // low part is kept (a thud, a rush of air), above it the high part (a hiss, a click).
  void noise(double start, double length, double volume, double decay, double brightness,
             double attack = 0.002) {
    double low = 0;
    forRange(start, length, [&](std::size_t i, double t) {
      const double white = random();
      low += (white - low) * brightness;
      const double colour = brightness > 0.5 ? white - low : low;
      samples_[i] += volume * envelope(t, length, attack, decay) * colour;
    });
  }

  void kick(double start, double volume) { tone(start, 0.3, 130, 42, Wave::Sine, volume, 0.12); }
  void snare(double start, double volume) {
    noise(start, 0.18, volume, 0.06, 0.6);
    tone(start, 0.1, 200, 170, Wave::Triangle, volume * 0.4, 0.05);
  }
  void hat(double start, double volume) { noise(start, 0.05, volume, 0.015, 0.85); }

  // Scaled to a peak of `peak`, then made into a clip.
  std::shared_ptr<const engine::AudioClip> clip(std::string_view name, double peak) {
    double loudest = 0;
    for (double s : samples_) {
      loudest = std::max(loudest, std::abs(s));
    }
    const double gain = loudest > 0 ? peak / loudest : 0;
    std::vector<float> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      out[i] = static_cast<float>(samples_[i] * gain);
    }
    return engine::AudioClip::create(std::string(name), GameSounds::kSampleRate, 1, std::move(out));
  }

 private:
  static double envelope(double t, double length, double attack, double decay) {
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // A 5 ms fade at the end keeps the cut from clicking.
    const double tail = std::min(1.0, (length - t) / 0.005);
    return rise * std::exp(-t / decay) * std::max(0.0, tail);
  }

  template <class F>
  void forRange(double start, double length, F&& body) {
    const auto first = static_cast<std::size_t>(std::max(0.0, start) * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t n = 0; n < count && first + n < samples_.size(); ++n) {
      body(first + n, static_cast<double>(n) / kRate);
    }
  }

  // A fixed generator, so every run makes the same sounds.
  double random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<double>(seed_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

  std::vector<double> samples_;
  std::uint32_t seed_ = 12345u;
};

constexpr std::array<double, 4> kBell = {1.0, 0.35, 0.2, 0.1};
constexpr std::array<double, 6> kBrass = {1.0, 0.7, 0.5, 0.35, 0.2, 0.1};
constexpr std::array<double, 3> kSoft = {1.0, 0.25, 0.08};

// A cash register: the drawer's clack, then two bright bells.
std::shared_ptr<const engine::AudioClip> purchase() {
  Mix m(0.7);
  m.noise(0, 0.04, 0.5, 0.01, 0.9);
  m.rich(0.03, 0.25, note(14), 0.6, 0.12, kBell);
  m.rich(0.12, 0.55, note(19), 0.7, 0.2, kBell);
  return m.clip(GameSounds::kPurchase, 0.8);
}

// Two low buzzes, the second lower: something is not allowed.
std::shared_ptr<const engine::AudioClip> warning() {
  Mix m(0.5);
  m.tone(0, 0.16, note(-24), note(-24), Wave::Square, 0.5, 0.4);
  m.tone(0, 0.16, note(-12), note(-12), Wave::Saw, 0.2, 0.4);
  m.tone(0.22, 0.22, note(-27), note(-27), Wave::Square, 0.5, 0.4);
  m.tone(0.22, 0.22, note(-15), note(-15), Wave::Saw, 0.2, 0.4);
  return m.clip(GameSounds::kWarning, 0.6);
}

// A quick rising blip as a panel opens.
std::shared_ptr<const engine::AudioClip> popUpOpen() {
  Mix m(0.2);
  m.tone(0, 0.18, 380, 980, Wave::Sine, 0.7, 0.1, 0.01);
  m.tone(0, 0.18, 760, 1960, Wave::Triangle, 0.15, 0.06, 0.01);
  return m.clip(GameSounds::kPopUpOpen, 0.7);
}

// The same blip falling as a panel closes.
std::shared_ptr<const engine::AudioClip> popUpClose() {
  Mix m(0.2);
  m.tone(0, 0.18, 900, 330, Wave::Sine, 0.7, 0.1, 0.005);
  m.tone(0, 0.18, 1800, 660, Wave::Triangle, 0.15, 0.06, 0.005);
  return m.clip(GameSounds::kPopUpClose, 0.7);
}

// A short dry tick.
std::shared_ptr<const engine::AudioClip> click() {
  Mix m(0.06);
  m.tone(0, 0.05, 2100, 1500, Wave::Triangle, 0.6, 0.008, 0.0005);
  m.noise(0, 0.02, 0.3, 0.004, 0.9, 0.0005);
  return m.clip(GameSounds::kClick, 0.7);
}

// A brass call up the major chord with a drum hit under the last note.
std::shared_ptr<const engine::AudioClip> gameStart() {
  Mix m(1.3);
  const std::array<int, 4> call = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < call.size(); ++i) {
    const double at = 0.12 * static_cast<double>(i);
    const double length = i + 1 == call.size() ? 0.9 : 0.14;
    m.rich(at, length, note(call[i]), 0.5, i + 1 == call.size() ? 0.45 : 0.2, kBrass, 0.02);
  }
  m.rich(0.36, 0.9, note(-9), 0.4, 0.5, kBrass, 0.02);
  m.kick(0.36, 0.8);
  m.noise(0.36, 0.6, 0.25, 0.2, 0.9);
  return m.clip(GameSounds::kGameStart, 0.85);
}

// A rushing whoosh that lands on a low chord: moving to another chapter.
std::shared_ptr<const engine::AudioClip> chapterHopper() {
  Mix m(1.1);
  m.noise(0, 0.45, 0.5, 10.0, 0.2, 0.4);
  m.tone(0, 0.45, 200, 600, Wave::Sine, 0.1, 10.0, 0.4);
  for (int pitch : {-21, -14, -9, -2}) {  // C3 G3 C4 G4
    m.rich(0.42, 0.65, note(pitch), 0.3, 0.3, kSoft, 0.005);
  }
  m.kick(0.42, 0.7);
  return m.clip(GameSounds::kChapterHopper, 0.85);
}

// A two-note chime upwards: a level is ready.
std::shared_ptr<const engine::AudioClip> levelHopper() {
  Mix m(0.55);
  m.rich(0, 0.2, note(10), 0.6, 0.12, kBell);
  m.rich(0.1, 0.45, note(17), 0.7, 0.18, kBell);
  return m.clip(GameSounds::kLevelHopper, 0.75);
}

// A magazine seated, then the slide racked back and forward.
std::shared_ptr<const engine::AudioClip> reload() {
  Mix m(0.65);
  m.noise(0, 0.06, 0.8, 0.015, 0.3);
  m.tone(0, 0.06, 900, 700, Wave::Square, 0.15, 0.015, 0.0005);
  m.noise(0.28, 0.08, 0.7, 0.02, 0.9);
  m.tone(0.28, 0.05, 2600, 2400, Wave::Triangle, 0.3, 0.012, 0.0005);
  m.noise(0.42, 0.1, 0.9, 0.025, 0.85);
  m.tone(0.42, 0.06, 1800, 1500, Wave::Square, 0.25, 0.015, 0.0005);
  m.tone(0.42, 0.12, 160, 120, Wave::Sine, 0.5, 0.04, 0.0005);
  return m.clip(GameSounds::kReload, 0.8);
}

// A military march in D minor: snare rolls, bass drum on the beat, a low brass ostinato and a
// bugle-like tune over it. Eight bars that loop.
std::shared_ptr<const engine::AudioClip> march() {
  constexpr double beat = 60.0 / 112.0;
  constexpr int bars = 8;
  Mix m(bars * 4 * beat);
  // Roots of each bar: Dm Dm Bb C Dm Dm Gm A.
  const std::array<int, bars> roots = {-7, -7, -11, -9, -7, -7, -14, -12};
  // The tune, in eighth notes; 99 is a rest.
  const std::array<int, 64> tune = {5,  99, 5, 8, 12, 99, 10, 8,  5,  99, 3, 5,  8,  99, 99, 99,
                                    1,  99, 1, 5, 8,  99, 5,  3,  3,  99, 7, 5,  3,  99, 99, 99,
                                    5,  99, 5, 8, 12, 99, 15, 12, 10, 99, 8, 10, 12, 99, 99, 99,
                                    10, 99, 8, 7, 5,  99, 3,  5,  4,  99, 7, 4,  5,  99, 99, 99};
  for (int bar = 0; bar < bars; ++bar) {
    const double at = bar * 4 * beat;
    const int root = roots[static_cast<std::size_t>(bar)];
    for (int b = 0; b < 4; ++b) {
      const double t = at + b * beat;
      m.kick(t, b % 2 == 0 ? 0.9 : 0.6);
      m.snare(t + beat * 0.5, 0.35);
      if (b == 3) {
        for (int r = 0; r < 4; ++r) {
          m.snare(t + beat * (0.5 + 0.125 * r), 0.2 + 0.05 * r);
        }
      } else {
        m.snare(t + beat * 0.75, 0.2);
      }
      // The ostinato: root, root, fifth, root in eighths.
      const int step = b == 2 ? root + 7 : root;
      m.rich(t, beat * 0.45, note(step - 12), 0.35, 0.2, kBrass, 0.01);
      m.rich(t + beat * 0.5, beat * 0.45, note(root - 12), 0.3, 0.2, kBrass, 0.01);
    }
  }
  for (std::size_t i = 0; i < tune.size(); ++i) {
    if (tune[i] == 99) {
      continue;
    }
    std::size_t held = 1;
    while (i + held < tune.size() && tune[i + held] == 99 && held < 4) {
      ++held;
    }
    m.rich(static_cast<double>(i) * beat * 0.5, beat * 0.5 * static_cast<double>(held) * 0.95,
           note(tune[i] - 5), 0.28, 0.6, kBrass, 0.02);
  }
  return m.clip(GameSounds::kMarchMusic, 0.8);
}

// A tense chase in A minor: driving eighth-note bass, kick and hats, a pad moving through
// Am F G E. Eight bars that loop.
std::shared_ptr<const engine::AudioClip> pursuit() {
  constexpr double beat = 60.0 / 132.0;
  constexpr int bars = 8;
  Mix m(bars * 4 * beat);
  const std::array<int, 4> roots = {-24, -28, -26, -29};  // A2 F2 G2 E2
  const std::array<std::array<int, 3>, 4> pads = {{{0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}, {-5, -1, 2}}};
  for (int bar = 0; bar < bars; ++bar) {
    const double at = bar * 4 * beat;
    const auto chord = static_cast<std::size_t>(bar / 2 % 4);
    for (int pitch : pads[chord]) {
      m.tone(at, 4 * beat, note(pitch - 12), note(pitch - 12), Wave::Saw, 0.05, 6.0, 0.4);
      m.tone(at, 4 * beat, note(pitch - 12) * 1.004, note(pitch - 12) * 1.004, Wave::Saw, 0.05, 6.0,
             0.4);
    }
    for (int e = 0; e < 8; ++e) {
      const double t = at + e * beat * 0.5;
      const int octave = e % 4 == 3 ? 12 : 0;
      m.tone(t, beat * 0.45, note(roots[chord] + octave), note(roots[chord] + octave), Wave::Saw,
             0.3, 0.12, 0.003);
      m.tone(t, beat * 0.45, note(roots[chord] + octave) / 2, note(roots[chord] + octave) / 2,
             Wave::Square, 0.15, 0.1, 0.003);
      m.hat(t + beat * 0.25, 0.18);
    }
    for (int b = 0; b < 4; ++b) {
      m.kick(at + b * beat, 0.9);
      if (b % 2 == 1) {
        m.snare(at + b * beat, 0.4);
      }
    }
    if (bar % 2 == 1) {
      // A stab on the offbeat that pushes into the next chord.
      m.rich(at + 3.5 * beat, beat * 0.4, note(pads[chord][2]), 0.2, 0.15, kBrass, 0.005);
    }
  }
  return m.clip(GameSounds::kPursuitMusic, 0.8);
}

// Wind over open ground, for a scene's ambient loop: low noise that swells and eases in gusts.
std::shared_ptr<const engine::AudioClip> wind() {
  constexpr double kLength = 8;
  Mix m(kLength);
  m.noise(0, kLength, 0.5, 1e9, 0.04, 0.3);
  for (int gust = 0; gust < 4; ++gust) {
    m.noise(0.4 + gust * 1.9, 1.8, 0.35, 0.9, 0.08, 0.6);
  }
  return m.clip(GameSounds::kWindAmbience, 0.35);
}

}  // namespace

void GameSounds::add() {
  // Synthesised once a process, as they take a while; each engine's clip cache gets them.
  static const std::vector<std::shared_ptr<const engine::AudioClip>> clips = [] {
    std::vector<std::shared_ptr<const engine::AudioClip>> made;
    for (auto make : {purchase, warning, popUpOpen, popUpClose, click, gameStart, chapterHopper,
                      levelHopper, reload, march, pursuit, wind}) {
      made.push_back(make());
    }
    return made;
  }();
  for (const auto& clip : clips) {
    engine::AudioClip::add(clip);
  }
}

}  // namespace game
