/*
 * Turns one JSON sound entry into mono samples. RenderSound flattens the entry's events and tracks
 * into a single list of notes in seconds and hertz, has each rendered by the generator its
 * instrument names, and mixes the results at their start times. Reverb, a low-pass, trimming of
 * one-shots and scaling to a peak follow in that order, and ToPcm16 converts the result for
 * writing. Recipe errors are thrown as std::runtime_error. Nothing is carried from one sound to
 * the next, and noise is seeded from a note's place in the list, so equal input gives equal
 * samples.
 */
#include "synth.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace tw::synth {

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

// Deterministic noise: the same recipe always gives the same file.
struct Noise {
  uint32_t state;
  // Zero would be a dead end: shifting and xoring zero yields zero for ever. A zero seed is
  // therefore replaced by a fixed non-zero one.
  explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state to -1..1: a state of 2147483648 gives 0.
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Being noreturn, it can end functions that return a value, such as RenderNote and FrequencyOf,
// without a return after it.
[[noreturn]] void Fail(const std::string& sound, const std::string& what) {
  throw std::runtime_error(fmt::format("sound \"{}\": {}", sound, what));
}

// Everything one note needs, resolved from the event and its track.
struct Note {
  std::string instrument;
  double start = 0;     // seconds
  double duration = 0;  // seconds the note is held
  double freq = 440;
  double freqEnd = 440;  // glide target
  double glide = 0;      // seconds to reach freqEnd
  double gain = 1;
  double attack = -1;   // seconds; <0: the instrument's own
  double release = -1;  // seconds; <0: the instrument's own
  double decay = -1;    // seconds; <0: the instrument's own
  double brightness = 1;
  uint32_t seed = 1;
};

// The glide is even in pitch, not in hertz, because the frequency ratio is raised to a power. From
// 220 to 880, halfway through the glide k is 0.5, e is 0.75 and the result is about 622 Hz. Past
// the glide time k stays at 1, so the note rests on freqEnd.
double FreqAt(const Note& n, double t) {
  if (n.glide <= 0 || n.freqEnd == n.freq) return n.freq;
  const double k = std::min(t / n.glide, 1.0);
  // Eased so the glide settles softly.
  const double e = 1.0 - (1.0 - k) * (1.0 - k);
  return n.freq * std::pow(n.freqEnd / n.freq, e);
}

// Soft attack, hold, raised-cosine release.
double Envelope(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
  if (t < hold) return 1;
  // Hold is measured from the start of the note, not from the end of the attack. If the attack is
  // longer, the release waits for it: attack 0.9 and hold 0.5 start falling at 0.9, from full
  // level.
  const double r = t - std::max(hold, attack);
  // With a release of 0 this returns before the division below.
  if (r >= release) return 0;
  return 0.5 + 0.5 * std::cos(std::numbers::pi * r / release);
}

// Zero is a real setting; just negative values mean "not given".
double Pick(double value, double fallback) {
  return value >= 0 ? value : fallback;
}

// Additive partials with their own decays: bells, marimba, soft sine tones.
struct Partial {
  // The ratio multiplies the note's frequency and decayScale the instrument's decay: a bell with
  // decay 1.2 and scale 0.4 lets that partial fall with a time constant of 0.48 s.
  double ratio, amp, decayScale;
};

std::vector<float> RenderPartials(const Note& n, int sr, const std::vector<Partial>& partials,
                                  double attack, double decay, double tail) {
  const double length = n.duration + tail;
  // The extra sample keeps the buffer from being empty when the length is 0.
  const size_t count = static_cast<size_t>(length * sr) + 1;
  std::vector<float> out(count, 0.0f);
  // Partials near or above half the sample rate would fold back as false tones, so they are left
  // out from 0.45 of the rate: 9922.5 Hz at 22050.
  const double nyquist = sr * 0.45;
  for (const Partial& p : partials) {
    double phase = 0;
    const double tau = decay * p.decayScale;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / sr;
      const double f = FreqAt(n, t) * p.ratio;
      // Phase is summed step by step because computing it as frequency times time would jump
      // during a glide. It advances before the range test, so a partial that glides back into
      // range is still in step.
      phase += TAU * f / sr;
      if (f >= nyquist) continue;
      double env = t < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack) : 1.0;
      env *= std::exp(-t / tau);
      // Damp the held part once the note is let go.
      if (t > n.duration) env *= std::exp(-(t - n.duration) / (0.15 * tail + 1e-3));
      out[i] += static_cast<float>(p.amp * env * std::sin(phase));
    }
  }
  return out;
}

// Unlike the decaying instruments, this one stays at full level between attack and release.
std::vector<float> RenderSustained(const Note& n, int sr, double attack, double release,
                                   bool triangle, bool pad) {
  const size_t count = static_cast<size_t>((n.duration + release) * sr) + 1;
  std::vector<float> out(count, 0.0f);
  const double nyquist = sr * 0.45;
  // Pads: three slightly detuned voices breathe against each other.
  const std::vector<double> detunes =
      pad ? std::vector<double>{-0.006, 0.0, 0.0065} : std::vector<double>{0.0};
  for (size_t v = 0; v < detunes.size(); ++v) {
    // The offsets of 0, 0.37 and 0.74 radians keep pad voices from starting aligned. A single
    // voice starts at 0.
    double phase = 0.37 * static_cast<double>(v);
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / sr;
      // A 440 Hz pad sounds at about 437.4, 440 and 442.9 Hz, which makes the slow beating.
      const double f = FreqAt(n, t) * (1.0 + detunes[v]);
      // The phase must not be wrapped at TAU: the sub-octave below uses half of it, and a wrap
      // would flip that sine's sign.
      phase += TAU * f / sr;
      double s = 0;
      if (triangle) {
        // Band-limited triangle: odd harmonics falling with the square of their number;
        // `brightness` below 1 keeps only the lower ones.
        const int maxHarmonic = std::max(1, static_cast<int>(7 * n.brightness));
        // Brightness 1 allows harmonics 1, 3, 5 and 7; 0.5 gives a limit of 3, so 1 and 3 remain.
        // Higher harmonics are higher in frequency, so the first one out of range ends the loop.
        for (int h = 1; h <= maxHarmonic; h += 2) {
          if (f * h >= nyquist) break;
          const double sign = ((h - 1) / 2) % 2 == 0 ? 1.0 : -1.0;
          s += sign * std::sin(phase * h) / (h * h);
        }
        // Scales the harmonic sum towards a triangle with a peak of 1.
        s *= 8.0 / (std::numbers::pi * std::numbers::pi);
      } else {
        s = std::sin(phase);
      }
      if (pad) s += 0.35 * std::sin(phase * 0.5);  // a soft sub-octave for warmth
      // Dividing by the number of voices keeps three voices from being three times as loud as one.
      out[i] += static_cast<float>(s * Envelope(t, attack, n.duration, release) /
                                   static_cast<double>(detunes.size()));
    }
  }
  return out;
}

// Karplus-Strong string with a pre-softened excitation and a sine body.
std::vector<float> RenderPluck(const Note& n, int sr, double decay) {
  const double tail = decay * 1.5;
  const size_t count = static_cast<size_t>((n.duration + tail) * sr) + 1;
  std::vector<float> out(count, 0.0f);
  const double period = sr / n.freq;
  const size_t delay = std::max<size_t>(2, static_cast<size_t>(period));
  const double frac = period - static_cast<double>(delay);
  std::vector<double> line(delay + 1, 0.0);
  Noise noise(n.seed);
  double lp = 0;
  for (double& x : line) {
    // A one-pole low-pass over the noise. Lower brightness makes it follow the noise more slowly,
    // which gives a duller pluck.
    lp += 0.35 * n.brightness * (noise.Next() - lp);
    x = lp;
  }
  // Per-period loss that gives the asked-for decay time.
  const double loss = std::pow(0.001, 1.0 / (decay * n.freq));
  size_t pos = 0;
  double prev = 0;
  double bodyPhase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sr;
    const size_t next = (pos + 1) % line.size();
    const double cur = line[pos] * (1.0 - frac) + line[next] * frac;
    // Averaging neighbouring samples wears away the high tones on each trip round the line, as in
    // a real string. The loss factor sets the overall fall: decay 0.9 at 440 Hz is 396 periods,
    // and 0.9827 applied 396 times leaves a thousandth.
    const double filtered = loss * 0.5 * (cur + prev);
    prev = cur;
    line[pos] = filtered;
    pos = next;
    bodyPhase += TAU * n.freq / sr;
    const double body = 0.6 * std::sin(bodyPhase) * std::exp(-t / (0.45 * decay));
    // The line starts out full of noise, so a 4 ms ramp softens the onset.
    double env = t < 0.004 ? t / 0.004 : 1.0;
    if (t > n.duration) env *= std::exp(-(t - n.duration) / (0.3 * tail));
    out[i] = static_cast<float>((0.9 * cur + body) * env);
  }
  return out;
}

// Band-passed noise sweeping from freq to freqEnd: air moving past.
std::vector<float> RenderWhoosh(const Note& n, int sr, double attackShare) {
  const size_t count = static_cast<size_t>(n.duration * sr) + 1;
  std::vector<float> out(count, 0.0f);
  Noise noise(n.seed);
  double low = 0, band = 0;
  const double q = 0.8;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sr;
    // Progress through the note from 0 to 1. A zero duration goes straight to the end instead of
    // dividing by zero.
    const double k = n.duration > 0 ? t / n.duration : 1.0;
    const double f = n.freq * std::pow(n.freqEnd / n.freq, k);
    // Coefficient of a state-variable filter. This form becomes unstable when g grows too large,
    // so the frequency is capped at a fifth of the sample rate, which holds g to about 1.18.
    const double g = 2.0 * std::sin(std::numbers::pi * std::min(f, sr * 0.2) / sr);
    const double in = noise.Next();
    // The order matters: low uses the band value of the previous sample, high uses the new low,
    // and band is updated last.
    low += g * band;
    const double high = in - low - q * band;
    band += g * high;
    // Swell to the peak, then fade: sin-shaped both ways.
    double env;
    if (k < attackShare) {
      env = std::sin(0.5 * std::numbers::pi * k / attackShare);
    } else {
      env = std::cos(0.5 * std::numbers::pi * (k - attackShare) / (1.0 - attackShare));
    }
    // Squaring makes the swell start and end gently. With a share of 0.45, the level at k = 0.225
    // is 0.707 squared, or 0.5.
    out[i] = static_cast<float>(band * env * env);
  }
  return out;
}

// The instruments read different settings: sine, tri and pad use attack and release; bell, marimba
// and thud use attack and decay; pluck uses decay alone. For whoosh the attack is a share of the
// note's length, not seconds.
std::vector<float> RenderNote(const std::string& sound, const Note& n, int sr) {
  const std::string& i = n.instrument;
  if (i == "sine" || i == "tri") {
    return RenderSustained(n, sr, Pick(n.attack, 0.01), Pick(n.release, 0.12), i == "tri", false);
  }
  if (i == "pad") {
    return RenderSustained(n, sr, Pick(n.attack, 0.9), Pick(n.release, 1.6), true, true);
  }
  if (i == "bell") {
    const double d = Pick(n.decay, 1.2);
    return RenderPartials(
        n, sr, {{1, 1, 1}, {2.0, 0.32, 0.55}, {2.76, 0.16, 0.4}, {5.4, 0.05 * n.brightness, 0.2}},
        Pick(n.attack, 0.003), d, d * 2.5);
  }
  if (i == "marimba") {
    const double d = Pick(n.decay, 0.45);
    return RenderPartials(
        n, sr, {{1, 1, 1}, {3.93, 0.22 * n.brightness, 0.25}, {9.2, 0.04 * n.brightness, 0.08}},
        Pick(n.attack, 0.002), d, d * 3.0);
  }
  if (i == "pluck") return RenderPluck(n, sr, Pick(n.decay, 0.9));
  if (i == "whoosh") return RenderWhoosh(n, sr, Pick(n.attack, 0.45));
  if (i == "thud") {
    Note low = n;
    // Without a glide of its own, a thud starts at 1.8 times the asked pitch and drops to it in 60
    // ms: 100 Hz begins at 180. A glide from the recipe is kept instead.
    if (low.glide <= 0) {
      low.freqEnd = n.freq;
      low.freq = n.freq * 1.8;
      low.glide = 0.06;
    }
    const double d = Pick(n.decay, 0.22);
    return RenderPartials(low, sr, {{1, 1, 1}, {2.0, 0.15, 0.4}}, Pick(n.attack, 0.003), d,
                          d * 3.0);
  }
  Fail(sound, fmt::format("unknown instrument \"{}\"", i));
}

// Small Schroeder reverb: a sense of room without smearing the notes.
std::vector<float> Reverb(const std::vector<float>& in, int sr, double roomSize) {
  // The delay lengths are samples at 44100 Hz, scaled so that the room keeps its size at other
  // rates: 1557 becomes 779 cells at 22050, still about 35 ms.
  const double scale = sr / 44100.0;
  const std::array<int, 4> combLengths{1557, 1617, 1491, 1422};
  const std::array<int, 2> allpassLengths{556, 441};
  std::vector<float> out(in.size(), 0.0f);
  // Runs from 0.6 to 0.85. It must stay below 1 or the echoes would never die away.
  const double feedback = 0.6 + 0.25 * std::clamp(roomSize, 0.0, 1.0);
  const double damp = 0.35;
  // The combs run side by side on the same input, each adding a quarter of its output. Their
  // unequal lengths keep the echoes from piling up at the same moments.
  for (int length : combLengths) {
    std::vector<double> buf(static_cast<size_t>(length * scale) + 1, 0.0);
    size_t pos = 0;
    double store = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      const double y = buf[pos];
      // A low-pass inside the feedback loop makes high tones die sooner than low ones.
      store = y * (1.0 - damp) + store * damp;
      buf[pos] = in[i] + store * feedback;
      pos = (pos + 1) % buf.size();
      out[i] += static_cast<float>(y * 0.25);
    }
  }
  // The all-passes run one after the other, in place, on the summed combs and make the echoes
  // denser. The caller adds the result to the dry sound.
  for (int length : allpassLengths) {
    std::vector<double> buf(static_cast<size_t>(length * scale) + 1, 0.0);
    size_t pos = 0;
    for (float& x : out) {
      const double b = buf[pos];
      buf[pos] = x + b * 0.5;
      x = static_cast<float>(b - x);
      pos = (pos + 1) % buf.size();
    }
  }
  return out;
}

// A missing key gives the fallback, but a key of the wrong type throws, so a mistyped setting is
// not silently replaced.
double NumberOr(const nlohmann::json& j, const char* key, double fallback,
                const std::string& sound) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) Fail(sound, fmt::format("\"{}\" must be a number", key));
  return j[key].get<double>();
}

double FrequencyOf(const nlohmann::json& value, const std::string& sound, const char* field) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    if (auto f = NoteFrequency(value.get<std::string>())) return *f;
  }
  Fail(sound, fmt::format("\"{}\" is not a note or a frequency: {}", field, value.dump()));
}

// Note settings shared by events and tracks (a track's are defaults for its notes).
void ApplySettings(const nlohmann::json& j, Note& n, const std::string& sound) {
  if (j.contains("i")) {
    if (!j["i"].is_string()) Fail(sound, "\"i\" must be an instrument name");
    n.instrument = j["i"].get<std::string>();
  }
  // Each current value is its own fallback, so keys that are absent leave the note as it was.
  n.gain = NumberOr(j, "g", n.gain, sound);
  n.attack = NumberOr(j, "a", n.attack, sound);
  n.release = NumberOr(j, "r", n.release, sound);
  n.decay = NumberOr(j, "decay", n.decay, sound);
  n.glide = NumberOr(j, "glide", n.glide, sound);
  n.brightness = NumberOr(j, "bright", n.brightness, sound);
}

struct Layout {
  double secondsPerBeat;
  int sampleRate;
};

// Adds one Note per pitch, all with the same start, length and settings. Times come in beats: at
// tempo 120, beat 1.5 is 0.75 s.
void AddNotes(const std::string& sound, const nlohmann::json& event, const Note& base,
              double startBeats, double durBeats, const Layout& layout, std::vector<Note>& out) {
  std::vector<double> freqs;
  if (event.contains("n")) {
    const auto& n = event["n"];
    if (n.is_array()) {
      for (const auto& v : n) freqs.push_back(FrequencyOf(v, sound, "n"));
    } else {
      freqs.push_back(FrequencyOf(n, sound, "n"));
    }
  } else {
    Fail(sound, "an event needs a note \"n\"");
  }
  std::optional<double> ratio;
  if (event.contains("to")) {
    const auto& to = event["to"];
    if (to.is_number() && !event.value("toHz", false)) {
      // A plain number is an interval: 12 doubles the frequency, -12 halves it. With "toHz" it is
      // a target frequency, handled below.
      ratio = std::pow(2.0, to.get<double>() / 12.0);  // semitones
    } else {
      // The target is measured from the first note and the ratio applies to the whole chord, so
      // its intervals survive: A4 and E5 with a target of A5 both rise an octave.
      ratio = FrequencyOf(to, sound, "to") / freqs.front();
    }
  }
  for (double f : freqs) {
    Note n = base;
    n.start = startBeats * layout.secondsPerBeat;
    n.duration = durBeats * layout.secondsPerBeat;
    n.freq = f;
    n.freqEnd = ratio ? f * *ratio : f;
    // A target without a glide time takes the whole note to reach it.
    if (ratio && n.glide <= 0) n.glide = n.duration;
    // The seed depends on the note's place in the list, so repeated plucks differ. Inserting a
    // note earlier in a recipe therefore changes the noise of the plucks and whooshes after it.
    n.seed = static_cast<uint32_t>(out.size() * 2654435761u + 12345u);
    out.push_back(n);
  }
}

// "D5:1 -:0.5 F#5+A5:2" — notes (or chords joined by +, or "-" for a rest) with beats.
void AddSequence(const std::string& sound, const nlohmann::json& track, const Note& base,
                 const Layout& layout, std::vector<Note>& out) {
  if (!track["seq"].is_string()) Fail(sound, "\"seq\" must be a text of notes");
  const std::string seq = track["seq"].get<std::string>();
  const int repeat = static_cast<int>(NumberOr(track, "repeat", 1, sound));
  const double legato = NumberOr(track, "legato", 1.0, sound);
  // The clock lives outside the repeat loop, so each repeat carries on where the last one ended.
  double t = NumberOr(track, "t", 0, sound);
  for (int r = 0; r < repeat; ++r) {
    std::istringstream tokens(seq);
    std::string token;
    while (tokens >> token) {
      if (token == "|") continue;  // bar lines, for the reader
      const auto colon = token.find(':');
      // Without a colon, find gives npos and the whole token is the note, lasting one beat.
      const std::string notes = token.substr(0, colon);
      double beats = 1;
      if (colon != std::string::npos) {
        try {
          beats = std::stod(token.substr(colon + 1));
        } catch (const std::exception&) {
          Fail(sound, fmt::format("bad length in \"{}\"", token));
        }
      }
      if (notes != "-") {
        nlohmann::json event;
        // The event holds nothing but "n", so a target pitch can't come from a track; its other
        // settings arrive through base.
        event["n"] = nlohmann::json::array();
        std::istringstream chord(notes);
        std::string one;
        while (std::getline(chord, one, '+')) event["n"].push_back(one);
        AddNotes(sound, event, base, t, beats * legato, layout, out);
      }
      // Moves on by the full beats, rests included. Legato changes just how long a note is held:
      // at 0.9, a one-beat note sounds for 0.9 beats and the next still starts on the beat.
      t += beats;
    }
  }
}

void MixInto(std::vector<float>& mix, const std::vector<float>& note, size_t offset, double gain,
             bool wrap) {
  for (size_t i = 0; i < note.size(); ++i) {
    size_t k = offset + i;
    if (wrap) {
      // In a loop of 1000 samples, a 300-sample note at offset 900 puts its last 200 samples at 0
      // to 199. Without wrapping the mix grows to fit instead.
      k %= mix.size();
    } else if (k >= mix.size()) {
      mix.resize(k + 1, 0.0f);
    }
    mix[k] += static_cast<float>(note[i] * gain);
  }
}

}  // namespace

// Accepts a letter in either case, one optional # or b, then an octave that may be negative. The
// first character is read as the letter, so "bb4" is B flat 4. Anything else gives nullopt,
// including a name without an octave.
std::optional<double> NoteFrequency(const std::string& note) {
  if (note.size() < 2) return std::nullopt;
  static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = semis[letter - 'A'];
  size_t i = 1;
  if (note[i] == '#') {
    ++semitone;
    ++i;
  } else if (note[i] == 'b') {
    --semitone;
    ++i;
  }
  if (i >= note.size()) return std::nullopt;
  int octave = 0;
  bool negative = false;
  if (note[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= note.size()) return std::nullopt;
  for (; i < note.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(note[i]))) return std::nullopt;
    octave = octave * 10 + (note[i] - '0');
  }
  if (negative) octave = -octave;
  // Octaves begin at C, hence the table's offsets. A4 is (4 + 1) * 12 + 9 = 69, which gives 440
  // Hz, and Cb4 comes out as 59, the B below.
  const int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Rendered RenderSound(const nlohmann::json& sound, int sampleRate) {
  if (!sound.is_object() || !sound.contains("name") || !sound["name"].is_string()) {
    throw std::runtime_error("every sound needs a \"name\"");
  }
  Rendered result;
  result.name = sound["name"].get<std::string>();
  const std::string& name = result.name;
  result.file = sound.value("file", name + ".ogg");
  result.loop = sound.value("loop", false);
  // At the default tempo of 60, beats and seconds are the same.
  const double tempo = NumberOr(sound, "tempo", 60, name);
  if (tempo <= 0) Fail(name, "\"tempo\" must be positive");
  const Layout layout{60.0 / tempo, sampleRate};

  std::vector<Note> notes;
  if (sound.contains("events")) {
    for (const auto& event : sound["events"]) {
      Note n;
      n.instrument = "sine";
      ApplySettings(event, n, name);
      AddNotes(name, event, n, NumberOr(event, "t", 0, name), NumberOr(event, "d", 0.25, name),
               layout, notes);
    }
  }
  if (sound.contains("tracks")) {
    for (const auto& track : sound["tracks"]) {
      Note base;
      base.instrument = "sine";
      ApplySettings(track, base, name);
      if (!track.contains("seq")) Fail(name, "a track needs a \"seq\"");
      AddSequence(name, track, base, layout, notes);
    }
  }
  if (notes.empty()) Fail(name, "no notes");

  std::vector<float> mix;
  if (result.loop) {
    const double beats = NumberOr(sound, "loopBeats", 0, name);
    if (beats <= 0) Fail(name, "a loop needs \"loopBeats\"");
    // The loop's length is fixed before mixing because MixInto wraps at the size of the mix. Eight
    // beats at tempo 120 and 22050 Hz make 88200 samples.
    mix.assign(static_cast<size_t>(std::llround(beats * layout.secondsPerBeat * sampleRate)), 0);
  }
  for (const Note& n : notes) {
    const auto rendered = RenderNote(name, n, sampleRate);
    const size_t offset = static_cast<size_t>(std::llround(n.start * sampleRate));
    // A loop's tails run on into its beginning, so the end joins the start.
    MixInto(mix, rendered, offset, n.gain, result.loop);
  }

  const double wet = NumberOr(sound, "reverb", 0.0, name);
  if (wet > 0) {
    const double room = NumberOr(sound, "room", 0.5, name);
    if (result.loop) {
      // Run the room over the loop twice and keep the second pass: its tail has wrapped.
      std::vector<float> twice(mix);
      twice.insert(twice.end(), mix.begin(), mix.end());
      const auto wetTwice = Reverb(twice, sampleRate, room);
      for (size_t i = 0; i < mix.size(); ++i)
        mix[i] += static_cast<float>(wet * wetTwice[i + mix.size()]);
    } else {
      // Adds 1.2 s of silence for the reverb to ring into; what stays quiet is trimmed below.
      mix.resize(mix.size() + static_cast<size_t>(sampleRate * 1.2), 0.0f);
      const auto w = Reverb(mix, sampleRate, room);
      for (size_t i = 0; i < mix.size(); ++i) mix[i] += static_cast<float>(wet * w[i]);
    }
  }

  // Gentle high cut, which also smooths the noise layers (run twice around a loop).
  const double cutoff = NumberOr(sound, "lowpass", 7000, name);
  // Share of the gap closed per sample: 7000 Hz at 22050 gives about 0.86.
  const double a = 1.0 - std::exp(-TAU * cutoff / sampleRate);
  double state = 0;
  // For a loop, the first pass changes no samples and just brings the filter to the state it has
  // at the loop's end, so the seam doesn't jump. A one-shot starts from zero.
  for (int pass = result.loop ? 2 : 1; pass > 0; --pass) {
    for (float& x : mix) {
      state += a * (x - state);
      if (pass == 1) x = static_cast<float>(state);
    }
  }

  if (!result.loop) {
    // Cut the silent tail, then fade the last few milliseconds so the end never clicks.
    float peak = 0;
    for (float x : mix) peak = std::max(peak, std::abs(x));
    const float floor = peak * 0.004f;
    size_t end = mix.size();
    while (end > 0 && std::abs(mix[end - 1]) <= floor) --end;
    // Keeps 10 ms past the last sample above the floor. The fade below takes 8 ms, so it normally
    // falls within that quiet stretch: 176 of 220 samples at 22050.
    end = std::min(mix.size(), end + static_cast<size_t>(sampleRate * 0.01));
    mix.resize(end);
    const size_t fade = std::min(mix.size(), static_cast<size_t>(sampleRate * 0.008));
    for (size_t i = 0; i < fade; ++i) {
      mix[mix.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
  }

  float peak = 0;
  for (float x : mix) peak = std::max(peak, std::abs(x));
  // Must come before the scaling, which divides by the peak.
  if (peak <= 0) Fail(name, "renders to silence");
  // Since the finished sound is scaled to this peak, note gains set the balance between its notes,
  // not its final loudness.
  const double target = NumberOr(sound, "peak", 0.7, name);
  for (float& x : mix) x = static_cast<float>(x * target / peak);
  result.samples = std::move(mix);
  return result;
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // A "peak" above 1 in the recipe would overflow int16_t, so such samples are clipped. Scaling
    // by 32767 both ways keeps the range even: 0.7 becomes 22937 and -0.7 becomes -22937.
    const double v = std::clamp(static_cast<double>(samples[i]), -1.0, 1.0);
    out[i] = static_cast<int16_t>(std::lround(v * 32767.0));
  }
  return out;
}

}  // namespace tw::synth
