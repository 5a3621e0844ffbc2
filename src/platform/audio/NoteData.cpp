/*
 * Reads a song written as lines of text into tracks of timed notes, and pitch names into MIDI
 * numbers. ParseSong cuts the text into lines and feeds them in order to a Parser, which writes
 * straight into the result it was given. A line sets something for the whole song, opens a track,
 * changes the settings that the following notes copy, or adds notes at the end of the current
 * track. Repeats are written out as copied notes when they close. Mistakes are collected as
 * messages and reading goes on, so a song comes back even when it has errors.
 */
#include "platform/audio/NoteData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace tz {
namespace {

constexpr double kMaxSeconds = 300.0;
// For one track, with its repeats written out.
constexpr size_t kMaxEvents = 100000;
constexpr int kMaxRepeat = 64;
constexpr size_t kMaxNesting = 8;

// The whole token must be a number, and `out` is untouched on failure. The plus is removed because
// from_chars does not take one; the finite test is there because it does take "inf" and "nan".
bool ParseNumber(std::string_view s, double& out) {
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// The views point into the line, so they last only as long as the text. A '\r' counts as space,
// which makes files with Windows line ends read the same.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// An open repeat: where its notes and its time began in the track, and its line for a message if
// it is never closed.
struct Repeat {
  size_t firstEvent;
  double startBeat;
  int count;
  int line;
};

// Current settings of the track being read.
struct TrackState {
  // Copied into the notes that follow, so a setting leaves earlier notes alone.
  NoteEvent proto;
  // In beats; a token without a length of its own takes this one.
  double lastLength = 1;
  std::vector<Repeat> repeats;
};

// Holds a reference to the result and a view of the file name, so both must outlive it.
class Parser {
 public:
  Parser(std::string_view file, ParseResult& result) : _file(file), _r(result) {}

  void Line(int lineNo, std::string_view line) {
    _line = lineNo;
    // A comment starts with a '#' that begins a word; inside a word it is a sharp.
    for (size_t i = 0; i < line.size(); ++i) {
      // "C4 # lead" loses everything from the '#', while "F#5" is kept whole.
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        line = line.substr(0, i);
        break;
      }
    }
    auto t = Tokens(line);
    if (t.empty()) return;
    std::string_view kw = t[0];
    if (kw == "tempo") {
      double v;
      if (!Args(t, 1, 1)) return;
      if (!ParseNumber(t[1], v) || v < 20 || v > 400) return Error("tempo must be 20..400, got '" + std::string(t[1]) + "'");
      _r.song.tempo = static_cast<float>(v);
    } else if (kw == "loop") {
      if (Args(t, 0, 0)) _r.song.loop = true;
    } else if (kw == "loudness") {
      float v;
      // Read into a local first, so a bad value does not mark the song as having a loudness.
      if (Args(t, 1, 1) && Value(t, 1, -60, 0, v)) {
        _r.song.loudness = v;
        _r.song.hasLoudness = true;
      }
    } else if (kw == "gain") {
      if (Args(t, 1, 1)) Value(t, 1, -40, 20, _r.song.gainDb);
    } else if (kw == "vary") {
      float pitch, gain;
      // Both or neither: one bad value leaves the two spreads as they were.
      if (Args(t, 2, 2) && Value(t, 1, 0, 12, pitch) && Value(t, 2, 0, 12, gain)) {
        _r.song.playback.pitchSpread = pitch;
        _r.song.playback.gainSpread = gain;
      }
    } else if (kw == "voices") {
      float n;
      if (!Args(t, 1, 1) || !Value(t, 1, 1, 32, n)) return;
      if (n != std::floor(n)) return Error("voices must be a whole number 1..32");
      _r.song.playback.maxVoices = static_cast<int>(n);
    } else if (kw == "track") {
      if (!Args(t, 0, 1)) return;
      // Must come before the new track is added, because a repeat left open is written out into
      // the current track, which is the last one.
      CloseTrack();
      _r.song.tracks.emplace_back();
      // The track is counted already, so the first one without a name is called "1".
      _r.song.tracks.back().name = t.size() > 1 ? std::string(t[1]) : std::to_string(_r.song.tracks.size());
      // Settings and note length start afresh with each track.
      _state = TrackState{};
    } else if (kw == "wave" || kw == "volume" || kw == "env" || kw == "gate" || kw == "vibrato" ||
               kw == "repeat" || kw == "end") {
      if (!CurrentTrack()) return Error("'" + std::string(kw) + "' before any track");
      Setting(kw, t);
    } else {
      if (!CurrentTrack()) return Error("notes before any track");
      for (auto tok : t) Note(tok);
    }
  }

  void Finish() {
    CloseTrack();
    if (_r.song.tracks.empty()) {
      _line = 0;
      Error("no tracks");
    }
  }

 private:
  Track* CurrentTrack() { return _r.song.tracks.empty() ? nullptr : &_r.song.tracks.back(); }

  void Error(const std::string& msg) {
    _r.errors.push_back(std::string(_file) + ":" + std::to_string(_line) + ": " + msg);
  }

  // Counts the values after the keyword. Line has returned on an empty list by now, so the
  // subtraction cannot wrap. Logs the error itself; callers just stop.
  bool Args(const std::vector<std::string_view>& t, size_t min, size_t max) {
    size_t n = t.size() - 1;
    if (n >= min && n <= max) return true;
    Error("'" + std::string(t[0]) + "' takes " +
          (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
          " values, got " + std::to_string(n));
    return false;
  }

  // Parses t[index] into out when it lies in [lo, hi].
  bool Value(const std::vector<std::string_view>& t, size_t index, double lo, double hi, float& out) {
    double v;
    if (!ParseNumber(t[index], v) || v < lo || v > hi) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "' must be a number in %g..%g", lo, hi);
      Error("'" + std::string(t[0]) + "' value '" + std::string(t[index]) + buf);
      return false;
    }
    out = static_cast<float>(v);
    return true;
  }

  void Setting(std::string_view kw, const std::vector<std::string_view>& t) {
    NoteEvent& p = _state.proto;
    if (kw == "wave") {
      if (!Args(t, 1, 2)) return;
      std::string_view w = t[1];
      if (w == "square") p.wave = Wave::Square;
      else if (w == "triangle") p.wave = Wave::Triangle;
      else if (w == "saw") p.wave = Wave::Saw;
      else if (w == "sine") p.wave = Wave::Sine;
      else if (w == "noise") p.wave = Wave::Noise;
      else return Error("unknown wave '" + std::string(w) + "' (square, triangle, saw, sine, noise)");
      if (t.size() > 2) {
        if (p.wave != Wave::Square) return Error("only square takes a duty");
        Value(t, 2, 0.01, 0.99, p.duty);
      } else if (p.wave == Wave::Square) {
        // A plain "wave square" goes back to an even duty, whatever an earlier line set.
        p.duty = 0.5f;
      }
    } else if (kw == "volume") {
      if (Args(t, 1, 1)) Value(t, 1, 0, 1, p.volume);
    } else if (kw == "env") {
      if (!Args(t, 4, 4)) return;
      // Filled as a copy, so an envelope with one bad value changes nothing.
      Envelope e = p.env;
      if (Value(t, 1, 0, 10, e.attack) && Value(t, 2, 0, 10, e.decay) && Value(t, 3, 0, 1, e.sustain) &&
          Value(t, 4, 0, 10, e.release))
        p.env = e;
    } else if (kw == "gate") {
      if (Args(t, 1, 1)) Value(t, 1, 0.05, 1, p.gate);
    } else if (kw == "vibrato") {
      if (!Args(t, 2, 2)) return;
      float d, r;
      if (Value(t, 1, 0, 2, d) && Value(t, 2, 0, 20, r)) {
        p.vibratoDepth = d;
        p.vibratoRate = r;
      }
    } else if (kw == "repeat") {
      if (!Args(t, 1, 1)) return;
      double n;
      if (!ParseNumber(t[1], n) || n < 1 || n > kMaxRepeat || n != std::floor(n))
        return Error("repeat count must be a whole number 1.." + std::to_string(kMaxRepeat));
      if (_state.repeats.size() >= kMaxNesting) return Error("repeats nested too deep");
      Track* tr = CurrentTrack();
      // Only marks the place. The notes inside are read as usual, as the first time through, and
      // CloseRepeat adds the others.
      _state.repeats.push_back({tr->notes.size(), tr->lengthBeats, static_cast<int>(n), _line});
    } else if (kw == "end") {
      if (!Args(t, 0, 0)) return;
      if (_state.repeats.empty()) return Error("'end' without 'repeat'");
      CloseRepeat();
    }
  }

  // Closes the innermost repeat by copying its notes count - 1 times, each copy shifted by one
  // more span. A repeat of 3 from beat 4 with notes at 4 and 5 has a span of 2: copies land at 6,
  // 7, 8 and 9, and the track ends at 10 instead of 6. Inner repeats are closed first, so an outer
  // one copies their written-out notes too.
  void CloseRepeat() {
    Repeat rep = _state.repeats.back();
    _state.repeats.pop_back();
    Track* tr = CurrentTrack();
    double span = tr->lengthBeats - rep.startBeat;
    size_t count = tr->notes.size() - rep.firstEvent;
    // Checked before copying, as nested repeats multiply: three levels of 64 would turn one note
    // into 262144.
    if (tr->notes.size() + count * (rep.count - 1) > kMaxEvents) {
      Error("too many notes after repeats");
      return;
    }
    for (int k = 1; k < rep.count; ++k) {
      for (size_t i = 0; i < count; ++i) {
        NoteEvent e = tr->notes[rep.firstEvent + i];
        e.startBeat += span * k;
        tr->notes.push_back(e);
      }
    }
    tr->lengthBeats += span * (rep.count - 1);
  }

  void CloseTrack() {
    if (!CurrentTrack()) return;
    while (!_state.repeats.empty()) {
      int saved = _line;
      // The message should name the line of the 'repeat', not the one being read when the track
      // ends. The repeat is then closed as if its 'end' stood here.
      _line = _state.repeats.back().line;
      Error("'repeat' without 'end'");
      _line = saved;
      CloseRepeat();
    }
  }

  // Reads one token: a pitch, a slide such as "C4>G4" or a rest, with an optional "/beats". It
  // starts where the track now ends and moves that end on.
  void Note(std::string_view tok) {
    Track* tr = CurrentTrack();
    std::string_view pitch = tok;
    double length = _state.lastLength;
    bool ok = true;
    if (size_t slash = tok.find('/'); slash != std::string_view::npos) {
      pitch = tok.substr(0, slash);
      double v;
      if (!ParseNumber(tok.substr(slash + 1), v) || v <= 0 || v > 64) {
        Error("bad length in '" + std::string(tok) + "' (beats, more than 0 and up to 64)");
        ok = false;
      } else {
        length = v;
      }
    }
    // Rests count as well: in "C4/0.5 R D4/2 E4" the rest lasts 0.5 and E4 lasts 2. A bad length
    // is not remembered.
    if (ok) _state.lastLength = length;
    if (tr->notes.size() >= kMaxEvents) {
      if (tr->notes.size() == kMaxEvents) Error("too many notes");
      return;
    }
    bool rest = pitch == "R" || pitch == "r";
    NoteEvent e = _state.proto;
    if (!rest && ok) {
      // Without an arrow both ends are the same pitch, so a steady note is a slide that goes
      // nowhere.
      std::string_view from = pitch, to = pitch;
      if (size_t arrow = pitch.find('>'); arrow != std::string_view::npos) {
        from = pitch.substr(0, arrow);
        to = pitch.substr(arrow + 1);
      }
      if (!ParsePitch(from, e.pitchFrom) || !ParsePitch(to, e.pitchTo)) {
        // More than three characters, all of them letters, cannot be a pitch, so "volum" is
        // reported as a likely misspelt keyword and "H4" as a bad pitch.
        bool word = pitch.size() > 3 && std::all_of(pitch.begin(), pitch.end(), [](char c) {
                      return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                    });
        if (word)
          Error("unknown keyword or pitch '" + std::string(pitch) + "'");
        else
          Error("bad pitch '" + std::string(pitch) + "' (like C4, F#5, Bb3 or R)");
        ok = false;
      }
    }
    // A bad note still takes its time so the tracks stay in step.
    if (!rest && ok) {
      e.startBeat = tr->lengthBeats;
      e.lengthBeats = length;
      tr->notes.push_back(e);
    }
    tr->lengthBeats += length;
  }

  std::string_view _file;
  ParseResult& _r;
  int _line = 0;
  TrackState _state;
};

}  // namespace

// The longest track sets the length; a song without tracks has 0.
double Song::LengthBeats() const {
  double beats = 0;
  for (const Track& t : tracks) beats = std::max(beats, t.lengthBeats);
  return beats;
}

// Takes a letter, an optional '#' or 'b', and one octave digit. C4 gives (4 + 1) * 12 + 0 = 60 and
// A4 gives 69. The octave belongs to the letter, so Cb4 is 59, just below C4. A lower-case 'b' in
// front is the note B: "bb3" is B flat, 58. `midi` is written only on success.
bool ParsePitch(std::string_view s, float& midi) {
  if (s.size() < 2 || s.size() > 3) return false;
  static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  char letter = s[0];
  if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'G') return false;
  int semi = kSemis[letter - 'A'];
  size_t i = 1;
  if (s.size() == 3) {
    if (s[1] == '#') ++semi;
    else if (s[1] == 'b') --semi;
    else return false;
    i = 2;
  }
  char oct = s[i];
  if (oct < '0' || oct > '9') return false;
  midi = static_cast<float>((oct - '0' + 1) * 12 + semi);
  return true;
}

ParseResult ParseSong(std::string_view text, std::string_view fileName) {
  ParseResult result;
  Parser parser(fileName, result);
  int lineNo = 0;
  size_t pos = 0;
  // With `<=` a last line without a newline is read too, and so is an empty text, as one empty
  // line. The loop ends because pos then becomes size + 1.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    parser.Line(++lineNo, text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  // Must follow the last line: it closes repeats still open, and the length tested below includes
  // their copies.
  parser.Finish();
  // Too long is an error but not a refusal: at tempo 120 the limit is 600 beats, and notes
  // starting at 600 or later are dropped.
  if (result.song.LengthSeconds() > kMaxSeconds) {
    result.errors.push_back(std::string(fileName) + ":0: song longer than " +
                            std::to_string(static_cast<int>(kMaxSeconds)) + " s");
    // Clip every track to the limit.
    double maxBeats = kMaxSeconds * result.song.tempo / 60.0;
    for (Track& t : result.song.tracks) {
      std::erase_if(t.notes, [&](const NoteEvent& e) { return e.startBeat >= maxBeats; });
      t.lengthBeats = std::min(t.lengthBeats, maxBeats);
    }
  }
  return result;
}

}  // namespace tz
