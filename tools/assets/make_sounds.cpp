// Synthesises the game's sound effects (16-bit WAV) into <data>/sounds and its calm looping
// background tracks (Ogg Vorbis) into <data>/music.
//   make_sounds --out <data folder>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "Audio.h"
#include "Paint.h"  // Rng

namespace fs = std::filesystem;
using namespace assets;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kRate = 44100;
std::string g_out;
std::atomic<int> g_failures{0};

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// Scales the samples so the loudest one is at `peak`.
void Normalize(Pcm& p, double peak) {
  float m = 0;
  for (float s : p.samples) m = std::max(m, std::fabs(s));
  if (m > 0)
    for (float& s : p.samples) s = static_cast<float>(s * peak / m);
}

Pcm Mono(double seconds) {
  Pcm p;
  p.rate = kRate;
  p.channels = 1;
  p.samples.assign(static_cast<size_t>(seconds * kRate), 0.0f);
  return p;
}

void SaveWav(const std::string& name, Pcm p, double peak = 0.7) {
  Normalize(p, peak);
  // A few milliseconds of fade at both ends keep every effect free of clicks.
  const size_t fade = std::min<size_t>(p.Frames() / 4, kRate / 400);
  for (size_t i = 0; i < fade; ++i)
    for (int c = 0; c < p.channels; ++c) {
      double g = static_cast<double>(i) / fade;
      p.samples[i * p.channels + c] *= static_cast<float>(g);
      p.samples[(p.Frames() - 1 - i) * p.channels + c] *= static_cast<float>(g);
    }
  fs::path path = fs::path(g_out) / "sounds" / name;
  fs::create_directories(path.parent_path());
  if (!WriteWav(path.string(), p)) {
    std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
    ++g_failures;
  }
}

// A bell-like tone: a sine carrier with a decaying frequency-modulation index.
void Bell(std::vector<float>& out, double start, double freq, double length, double gain, double ratio = 3.5,
          double index = 2.5, int channels = 1, double pan = 0.5) {
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t n = static_cast<size_t>(length * kRate);
  for (size_t i = 0; i < n; ++i) {
    size_t frame = s0 + i;
    if (frame * channels >= out.size()) break;
    double t = static_cast<double>(i) / kRate;
    double env = std::exp(-t * 5.0 / length) * std::min(1.0, t / 0.004);
    double mod = index * std::exp(-t * 8.0 / length) * std::sin(2 * kPi * freq * ratio * t);
    double v = gain * env * std::sin(2 * kPi * freq * t + mod);
    if (channels == 1) {
      out[frame] += static_cast<float>(v);
    } else {
      out[frame * 2] += static_cast<float>(v * std::sqrt(1 - pan));
      out[frame * 2 + 1] += static_cast<float>(v * std::sqrt(pan));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Effects

void MakeEffects() {
  {  // cursor8: a soft, short tick as the cursor moves.
    Pcm p = Mono(0.09);
    for (size_t i = 0; i < p.Frames(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double f = 1900 - 500 * t / 0.09;
      p.samples[i] = static_cast<float>(std::exp(-t * 55) * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t)));
    }
    SaveWav("cursor8.wav", p, 0.45);
  }
  {  // cancel4: two notes falling, for going back.
    Pcm p = Mono(0.32);
    Bell(p.samples, 0.0, Midi(81), 0.16, 1.0, 2.0, 1.0);
    Bell(p.samples, 0.09, Midi(76), 0.22, 0.9, 2.0, 1.0);
    SaveWav("cancel4.wav", p, 0.5);
  }
  {  // decide15: the chip is put: a bright two-note chime.
    Pcm p = Mono(0.7);
    Bell(p.samples, 0.0, Midi(88), 0.45, 0.8);
    Bell(p.samples, 0.06, Midi(95), 0.6, 0.7);
    SaveWav("decide15.wav", p, 0.6);
  }
  {  // decide2: the chips turn: a glassy knock with a short ring.
    Pcm p = Mono(0.3);
    Rng rng(3);
    double lp = 0;
    for (size_t i = 0; i < p.Frames(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double noise = rng.Range(-1, 1);
      lp += (noise - lp) * 0.35;
      double knock = lp * std::exp(-t * 90) * 0.8 + std::sin(2 * kPi * 420 * t) * std::exp(-t * 40) * 0.7;
      p.samples[i] = static_cast<float>(knock);
    }
    Bell(p.samples, 0.0, Midi(84), 0.25, 0.35, 2.76, 1.2);
    SaveWav("decide2.wav", p, 0.65);
  }
  {  // decide4: the game is over with a winner or a draw: a bright major chord, lightly spread.
    Pcm p = Mono(1.4);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) Bell(p.samples, i * 0.025, Midi(notes[i]), 1.3, 0.8, 2.0, 1.2);
    SaveWav("decide4.wav", p, 0.6);
  }
  {  // decide6: the computer has won: three soft notes falling in a minor key.
    Pcm p = Mono(1.6);
    const int notes[] = {76, 72, 69};
    for (int i = 0; i < 3; ++i) Bell(p.samples, i * 0.22, Midi(notes[i]), 1.0, 0.9, 1.0, 0.6);
    SaveWav("decide6.wav", p, 0.55);
  }
  {  // appear1: a shimmering swell that rises into place.
    Pcm p = Mono(0.8);
    Rng rng(9);
    double lp = 0, bp = 0;
    for (size_t i = 0; i < p.Frames(); ++i) {
      double t = static_cast<double>(i) / kRate, u = t / 0.8;
      double env = std::sin(kPi * std::pow(u, 0.7));
      double cutoff = 0.02 + 0.25 * u;
      double noise = rng.Range(-1, 1);
      lp += (noise - lp) * cutoff;
      bp += (lp - bp) * cutoff;
      double f = 500 * std::pow(4.0, u);
      double tone = std::sin(2 * kPi * f * t) * 0.25 + std::sin(2 * kPi * f * 1.5 * t) * 0.12;
      p.samples[i] = static_cast<float>(env * ((lp - bp) * 1.8 + tone));
    }
    SaveWav("appear1.wav", p, 0.5);
  }
  {  // others_09_hakushu_dynamic: a crowd's applause that swells and fades, in stereo.
    const double length = 4.5;
    Pcm p;
    p.rate = kRate;
    p.channels = 2;
    p.samples.assign(static_cast<size_t>(length * kRate) * 2, 0.0f);
    Rng rng(17);
    const int clappers = 28;
    for (int c = 0; c < clappers; ++c) {
      double pan = rng.Range(0.1, 0.9);
      double rate = rng.Range(3.5, 5.5);  // claps per second
      double tone = rng.Range(0.25, 0.6);  // brightness of this pair of hands
      double t = rng.Range(0.0, 0.4);
      double stop = length - rng.Range(0.4, 1.6);
      while (t < stop) {
        double level = std::min(1.0, t / 0.6) * std::min(1.0, (stop - t) / 1.2) * rng.Range(0.6, 1.0);
        size_t s0 = static_cast<size_t>(t * kRate);
        double lp = 0, hp = 0;
        for (size_t i = 0; i < static_cast<size_t>(0.05 * kRate) && s0 + i < p.Frames(); ++i) {
          double u = static_cast<double>(i) / kRate;
          double noise = rng.Range(-1, 1);
          lp += (noise - lp) * tone;
          hp = lp - hp * 0.2;
          double v = level * hp * std::exp(-u * 110) * std::min(1.0, u / 0.0008);
          p.samples[(s0 + i) * 2] += static_cast<float>(v * std::sqrt(1 - pan));
          p.samples[(s0 + i) * 2 + 1] += static_cast<float>(v * std::sqrt(pan));
        }
        t += (1.0 / rate) * rng.Range(0.85, 1.15);
      }
    }
    SaveWav("others_09_hakushu_dynamic.wav", p, 0.6);
  }
}

// ---------------------------------------------------------------------------------------------
// Music: chords held by a soft pad, an arpeggio of plucked notes over them and a round bass.
// Each track is rendered one loop long; what rings past the loop's end is folded back onto its
// start, so the file loops without a seam.

struct Track {
  const char* file;
  double bpm;
  int beatsPerChord;
  std::vector<std::vector<int>> chords;  // MIDI notes, lowest first (the root is the bass)
  int repeats;                           // times the progression plays in one loop
  std::vector<int> arpeggio;             // indices into the chord's tones (+ 10 per octave up)
  double arpStep;                        // in beats
  double sparkle;                        // level of the high bell melody, 0 for none
};

// A sine oscillator that turns a phasor each sample: cheaper than calling sin per sample.
struct Osc {
  double c, s, dc, ds;
  Osc(double freq, double phase) : c(std::cos(phase)), s(std::sin(phase)) {
    dc = std::cos(2 * kPi * freq / kRate);
    ds = std::sin(2 * kPi * freq / kRate);
  }
  double Next() {
    double v = s;
    double nc = c * dc - s * ds;
    s = s * dc + c * ds;
    c = nc;
    return v;
  }
};

struct Mixer {
  std::vector<float> left, right;
  size_t loop;
  void Add(size_t frame, double v, double pan) {
    if (frame >= left.size()) return;
    left[frame] += static_cast<float>(v * std::sqrt(1 - pan));
    right[frame] += static_cast<float>(v * std::sqrt(pan));
  }
};

void Pad(Mixer& m, double start, double length, double freq, double gain, double pan) {
  const double attack = 0.9, release = 1.4;
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t n = static_cast<size_t>((length + release) * kRate);
  const double detune[3] = {0.9985, 1.0, 1.0017};
  std::vector<Osc> osc;
  std::vector<double> amp;
  for (double d : detune)
    for (int h = 1; h <= 4; ++h) {
      osc.emplace_back(freq * d * h, h * d);
      amp.push_back(1.0 / (h * h * 1.4));
    }
  Osc wobble(0.3, 0);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::min(1.0, t / attack);
    if (t > length) env *= std::exp(-(t - length) * 3.0 / release);
    env *= 0.85 + 0.15 * wobble.Next();
    double v = 0;
    for (size_t k = 0; k < osc.size(); ++k) v += osc[k].Next() * amp[k];
    m.Add(s0 + i, gain * env * v / 3, pan);
  }
}

void Pluck(Mixer& m, double start, double freq, double gain, double pan) {
  const double length = 1.6;
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t n = static_cast<size_t>(length * kRate);
  std::vector<Osc> osc;
  std::vector<double> amp, decay;
  for (int h = 1; h <= 5; ++h) {
    osc.emplace_back(freq * h, 0);
    amp.push_back(1.0 / (h * h));
    decay.push_back(std::exp(-(2.2 + 2.0 * h) / kRate));
  }
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (size_t k = 0; k < osc.size(); ++k) {
      v += osc[k].Next() * amp[k];
      amp[k] *= decay[k];
    }
    v *= std::min(1.0, t / 0.006);
    m.Add(s0 + i, gain * v, pan);
  }
}

void Bass(Mixer& m, double start, double length, double freq, double gain) {
  const size_t s0 = static_cast<size_t>(start * kRate);
  const size_t n = static_cast<size_t>((length + 0.3) * kRate);
  Osc o1(freq, 0), o2(2 * freq, 0);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = std::min(1.0, t / 0.03) * std::exp(-t * 0.9);
    if (t > length) env *= std::exp(-(t - length) * 12);
    double v = o1.Next() + 0.25 * o2.Next();
    m.Add(s0 + i, gain * env * v, 0.5);
  }
}

void MakeTrack(const Track& tr) {
  const double beat = 60.0 / tr.bpm;
  const int chordsPerLoop = static_cast<int>(tr.chords.size()) * tr.repeats;
  const double loopSeconds = chordsPerLoop * tr.beatsPerChord * beat;
  Mixer m;
  m.loop = static_cast<size_t>(std::lround(loopSeconds * kRate));
  const size_t tail = static_cast<size_t>(4.0 * kRate);
  m.left.assign(m.loop + tail, 0.0f);
  m.right.assign(m.loop + tail, 0.0f);
  Rng rng(static_cast<uint32_t>(tr.bpm * 100));
  for (int c = 0; c < chordsPerLoop; ++c) {
    const auto& chord = tr.chords[c % tr.chords.size()];
    const double t0 = c * tr.beatsPerChord * beat;
    const double len = tr.beatsPerChord * beat;
    for (size_t k = 1; k < chord.size(); ++k)
      Pad(m, t0, len, Midi(chord[k]), 0.10, 0.3 + 0.4 * k / chord.size());
    Bass(m, t0, len * 0.5, Midi(chord[0] - 12), 0.22);
    Bass(m, t0 + len * 0.5, len * 0.5, Midi(chord[0] - 12), 0.16);
    const int steps = static_cast<int>(std::lround(tr.beatsPerChord / tr.arpStep));
    for (int s = 0; s < steps; ++s) {
      int idx = tr.arpeggio[s % tr.arpeggio.size()];
      int tone = chord[1 + (idx % 10) % (chord.size() - 1)] + 12 * (idx / 10);
      double accent = (s % 4 == 0) ? 1.0 : 0.75;
      Pluck(m, t0 + s * tr.arpStep * beat, Midi(tone), 0.16 * accent, 0.25 + 0.5 * ((s * 3) % 7) / 6.0);
    }
    if (tr.sparkle > 0 && c % 2 == 1) {
      // A few high bell notes from the chord, now and then.
      for (int k = 0; k < 3; ++k) {
        int tone = chord[1 + static_cast<int>(rng.Next() * (chord.size() - 1))] + 24;
        Bell(m.left, t0 + (1 + k * 1.5) * beat, Midi(tone), 1.8, tr.sparkle * 0.5, 2.0, 0.8);
        Bell(m.right, t0 + (1 + k * 1.5) * beat + 0.012, Midi(tone), 1.8, tr.sparkle * 0.5, 2.0, 0.8);
      }
    }
  }
  // Fold the tail onto the start.
  for (size_t i = 0; i < tail; ++i) {
    m.left[i] += m.left[m.loop + i];
    m.right[i] += m.right[m.loop + i];
  }
  Pcm p;
  p.rate = kRate;
  p.channels = 2;
  p.samples.resize(m.loop * 2);
  for (size_t i = 0; i < m.loop; ++i) {
    p.samples[i * 2] = m.left[i];
    p.samples[i * 2 + 1] = m.right[i];
  }
  Normalize(p, 0.6);
  fs::path path = fs::path(g_out) / "music" / tr.file;
  fs::create_directories(path.parent_path());
  if (!WriteOgg(path.string(), p, 0.3f)) {
    std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
    ++g_failures;
  }
}

void MakeMusic() {
  std::vector<Track> tracks;
  // Title: C major, bright and open.
  tracks.push_back({"title.ogg", 96, 8, {{48, 64, 67, 71, 74}, {45, 64, 67, 72, 76}, {41, 65, 69, 72, 76}, {43, 62, 67, 71, 74}},
             2, {0, 1, 2, 3, 12, 3, 2, 1}, 0.5, 0.6});
  // Menu: F major, gently moving.
  tracks.push_back({"menu.ogg", 100, 8, {{41, 64, 69, 72, 76}, {43, 62, 67, 71, 74}, {40, 62, 67, 71, 76}, {45, 64, 67, 72, 76}},
             2, {0, 2, 1, 3, 2, 11, 3, 1}, 0.5, 0.0});
  // Game: D major, slow and spacious, so the board's sounds stay in front.
  tracks.push_back({"game.ogg", 84, 8, {{50, 66, 69, 73, 76}, {47, 66, 69, 74, 78}, {43, 66, 71, 74, 78}, {45, 64, 69, 73, 76}},
             2, {0, 2, 3, 1}, 1.0, 0.35});
  // The tracks share nothing, so they are made side by side.
  std::vector<std::thread> workers;
  for (const auto& t : tracks) workers.emplace_back([&t] { MakeTrack(t); });
  for (auto& w : workers) w.join();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--out" && i + 1 < argc) g_out = argv[++i];
  if (g_out.empty()) {
    std::fprintf(stderr, "usage: make_sounds --out DIR\n");
    return 2;
  }
  MakeEffects();
  MakeMusic();
  return g_failures == 0 ? 0 : 1;
}
