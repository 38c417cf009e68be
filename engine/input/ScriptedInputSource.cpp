/*
 * Keeps input events in a map from frame number to an ordered list, and fills it either from code
 * or from script text. Gestures are broken down into single events when they are added, so polling
 * is a plain lookup. For text, LoadFile reads the file and hands it to Parse, which splits each
 * line into words and lets ParseLine turn them into calls of the same building methods. The first
 * bad line ends the parse, and its half-built script is dropped.
 */
#include "engine/input/ScriptedInputSource.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace showroom {

// Nothing is consumed, so polling the same frame again gives the same events. The lookup uses find
// because operator[] would add an empty frame and so move LastFrame.
void ScriptedInputSource::Poll(int frameIndex, std::vector<InputEvent>& out) {
  auto it = timeline_.find(frameIndex);
  if (it != timeline_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
}

// Calls may come in any frame order, since the map sorts them; within one frame the events keep
// the order of the calls.
ScriptedInputSource& ScriptedInputSource::At(int frame, InputEvent event) {
  timeline_[frame].push_back(std::move(event));
  return *this;
}

ScriptedInputSource& ScriptedInputSource::Tap(int frame, glm::vec2 position, int fingerId) {
  At(frame, InputEvent::PointerDown(fingerId, position));
  return At(frame + 1, InputEvent::PointerUp(fingerId, position));
}

ScriptedInputSource& ScriptedInputSource::Drag(int fingerId, glm::vec2 from, glm::vec2 to,
                                               int startFrame, int frames) {
  // Keeps the division below away from zero; a count of 0 acts as 1.
  if (frames < 1) frames = 1;
  At(startFrame, InputEvent::PointerDown(fingerId, from));
  // Starts at 1 because the down event already sits at `from`. From x 0 to 100 at frame 10 over 4
  // frames, the moves give 25, 50, 75 and 100 on frames 11 to 14, and the up comes on 15.
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    At(startFrame + i, InputEvent::PointerMove(fingerId, from + (to - from) * t));
  }
  return At(startFrame + frames + 1, InputEvent::PointerUp(fingerId, to));
}

ScriptedInputSource& ScriptedInputSource::Pinch(glm::vec2 center, float fromDistance,
                                                float toDistance, int startFrame, int frames) {
  if (frames < 1) frames = 1;
  // Each finger sits half the distance from the centre. With centre x 100 and distances 40 to 80
  // over 2 frames, the fingers go from 80 and 120 through 70 and 130 to 60 and 140.
  const glm::vec2 half0(fromDistance * 0.5f, 0.0f);
  const glm::vec2 half1(toDistance * 0.5f, 0.0f);
  At(startFrame, InputEvent::PointerDown(0, center - half0));
  At(startFrame, InputEvent::PointerDown(1, center + half0));
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    const glm::vec2 half = half0 + (half1 - half0) * t;
    At(startFrame + i, InputEvent::PointerMove(0, center - half));
    At(startFrame + i, InputEvent::PointerMove(1, center + half));
  }
  At(startFrame + frames + 1, InputEvent::PointerUp(0, center - half1));
  return At(startFrame + frames + 1, InputEvent::PointerUp(1, center + half1));
}

ScriptedInputSource& ScriptedInputSource::KeyPress(int frame, const std::string& key) {
  At(frame, InputEvent::KeyDown(key));
  return At(frame + 1, InputEvent::KeyUp(key));
}

// The map is sorted by frame, so its last key is the highest one whatever the order of insertion.
int ScriptedInputSource::LastFrame() const { return timeline_.empty() ? -1 : timeline_.rbegin()->first; }

// Returns a reference in both cases; frames without events share one static empty list, so asking
// does not add an entry.
const std::vector<InputEvent>& ScriptedInputSource::EventsAt(int frame) const {
  static const std::vector<InputEvent> NONE;
  auto it = timeline_.find(frame);
  return it == timeline_.end() ? NONE : it->second;
}

namespace {


// Splits on any whitespace, so tabs and the '\r' of a CRLF line ending vanish too.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

// Reads the words of one line, each accessor failing with a message that says what was expected.
class LineReader {
 public:
  // `error` is kept by reference and must outlive the reader.
  LineReader(std::vector<std::string> words, std::string& error) : words_(std::move(words)), error_(error) {}

  // Parses into a wider type so that the range is checked before narrowing. The whole word must be
  // used up, so "12px" fails, and `out` changes only on success.
  bool Int(const char* what, int min, int max, int& out) {
    const std::string* w = Next(what);
    if (!w) return false;
    long long v = 0;
    auto [p, ec] = std::from_chars(w->data(), w->data() + w->size(), v);
    if (ec != std::errc() || p != w->data() + w->size() || v < min || v > max) {
      return Fail(std::string("expected ") + what + " (an integer " + std::to_string(min) + ".." +
                  std::to_string(max) + "), got '" + *w + "'");
    }
    out = static_cast<int>(v);
    return true;
  }

  bool Float(const char* what, float& out) {
    const std::string* w = Next(what);
    if (!w) return false;
    float v = 0;
    const char* begin = w->data();
    if (!w->empty() && *begin == '+') ++begin;  // from_chars takes no leading '+'
    auto [p, ec] = std::from_chars(begin, w->data() + w->size(), v);
    // from_chars accepts "inf" and "nan", hence the extra finite test.
    if (ec != std::errc() || p != w->data() + w->size() || !std::isfinite(v)) {
      return Fail(std::string("expected ") + what + " (a finite number), got '" + *w + "'");
    }
    out = v;
    return true;
  }

  bool Position(const char* what, glm::vec2& out) {
    const std::string x = std::string(what) + " x";
    const std::string y = std::string(what) + " y";
    // When x fails, y is not read, so the message about x stays.
    return Float(x.c_str(), out.x) && Float(y.c_str(), out.y);
  }

  bool Word(const char* what, std::string& out) {
    const std::string* w = Next(what);
    if (!w) return false;
    out = *w;
    return true;
  }

  bool HasMore() const { return index_ < words_.size(); }
  size_t Remaining() const { return words_.size() - index_; }

  // Refuses leftover words, so a line with too many arguments fails instead of being partly used.
  bool End() {
    if (!HasMore()) return true;
    return Fail("expected end of line, got '" + words_[index_] + "'");
  }

  // Returns false so that callers can report and leave in one statement.
  bool Fail(const std::string& message) {
    error_ = message;
    return false;
  }

 private:
  // Hands out the next word and steps past it, or sets the error and returns null. The pointer
  // stays good because the word list does not change after construction.
  const std::string* Next(const char* what) {
    if (index_ >= words_.size()) {
      Fail(std::string("expected ") + what + ", got end of line");
      return nullptr;
    }
    return &words_[index_++];
  }

  std::vector<std::string> words_;
  size_t index_ = 0;
  std::string& error_;
};

constexpr int MAX_FINGER = 255;
constexpr const char* COMMANDS =
    "down, move, up, cancel, tap, drag, pinch, mouse-down, mouse-up, mouse-move, wheel, key, "
    "key-down or key-up";

// Reads the frame number, the command and then its arguments. Each branch checks all its arguments
// before it adds events, and a failed accessor has already written the message.
bool ParseLine(LineReader& r, ScriptedInputSource& script) {
  int frame = 0;
  if (!r.Int("a frame number", 0, ScriptedInputSource::MAX_FRAME, frame)) return false;
  std::string cmd;
  if (!r.Word("a command", cmd)) return false;

  int finger = 0;
  int button = 0;
  int frames = 0;
  glm::vec2 a{0.0f};
  glm::vec2 b{0.0f};
  float value = 0;
  std::string key;

  if (cmd == "down" || cmd == "move" || cmd == "tap") {
    if (!r.Int("a finger id", 0, MAX_FINGER, finger) || !r.Position("position", a) || !r.End()) return false;
    if (cmd == "down") script.At(frame, InputEvent::PointerDown(finger, a));
    else if (cmd == "move") script.At(frame, InputEvent::PointerMove(finger, a));
    else script.Tap(frame, a, finger);
  } else if (cmd == "up" || cmd == "cancel") {
    if (!r.Int("a finger id", 0, MAX_FINGER, finger)) return false;
    // The position is optional, but one extra word commits the line to both coordinates: "5 up 0
    // 120" fails for lack of y.
    const bool withPosition = r.HasMore();
    if (withPosition && !r.Position("position", a)) return false;
    if (!r.End()) return false;
    if (cmd == "cancel") {
      InputEvent e = InputEvent::PointerCancel(finger);
      if (withPosition) {
        // PointerCancel takes no position, so it is filled in by hand.
        e.position = a;
        e.hasPosition = true;
      }
      script.At(frame, e);
    } else {
      script.At(frame, withPosition ? InputEvent::PointerUp(finger, a) : InputEvent::PointerUp(finger));
    }
  } else if (cmd == "drag") {
    if (!r.Int("a finger id", 0, MAX_FINGER, finger) || !r.Position("start", a) || !r.Position("end", b) ||
        !r.Int("a frame count", 1, ScriptedInputSource::MAX_GESTURE_FRAMES, frames) || !r.End()) {
      return false;
    }
    script.Drag(finger, a, b, frame, frames);
  } else if (cmd == "pinch") {
    float from = 0;
    float to = 0;
    if (!r.Position("centre", a) || !r.Float("a start distance", from) || !r.Float("an end distance", to) ||
        !r.Int("a frame count", 1, ScriptedInputSource::MAX_GESTURE_FRAMES, frames) || !r.End()) {
      return false;
    }
    script.Pinch(a, from, to, frame, frames);
  } else if (cmd == "mouse-down" || cmd == "mouse-up") {
    if (!r.Int("a mouse button", 0, 2, button) || !r.Position("position", a) || !r.End()) return false;
    script.At(frame, cmd == "mouse-down" ? InputEvent::MouseButtonDown(button, a)
                                         : InputEvent::MouseButtonUp(button, a));
  } else if (cmd == "mouse-move") {
    if (!r.Position("position", a) || !r.End()) return false;
    script.At(frame, InputEvent::MouseMove(a));
  } else if (cmd == "wheel") {
    if (!r.Float("a wheel delta", value) || !r.End()) return false;
    script.At(frame, InputEvent::Wheel(value));
  } else if (cmd == "key" || cmd == "key-down" || cmd == "key-up") {
    if (!r.Word("a key name", key) || !r.End()) return false;
    if (cmd == "key") script.KeyPress(frame, key);
    else script.At(frame, cmd == "key-down" ? InputEvent::KeyDown(key) : InputEvent::KeyUp(key));
  } else {
    return r.Fail(std::string("expected a command (") + COMMANDS + "), got '" + cmd + "'");
  }
  // `frames` is 0 except for drag and pinch, and the 1 covers the closing up event. A drag from
  // frame 99999990 over 9 frames ends at 100000000 and passes; 10 frames fail. The earlier limits
  // keep this sum well inside int.
  if (frame + frames + 1 > ScriptedInputSource::MAX_FRAME) {
    return r.Fail("expected the gesture to end by frame " + std::to_string(ScriptedInputSource::MAX_FRAME));
  }
  return true;
}

}  // namespace

std::optional<ScriptedInputSource> ScriptedInputSource::Parse(const std::string& text,
                                                              const std::string& fileName,
                                                              std::string& error) {
  ScriptedInputSource script;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // A '#' anywhere starts a comment. Lines left empty are skipped but still counted, so reported
    // numbers match the file.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    std::string message;
    LineReader reader(std::move(words), message);
    if (!ParseLine(reader, script)) {
      error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
      return std::nullopt;
    }
  }
  error.clear();
  return script;
}

std::optional<ScriptedInputSource> ScriptedInputSource::LoadFile(const std::filesystem::path& path,
                                                                 std::string& error) {
  std::error_code ec;
  // Checked before opening, because on Linux a directory can open as a stream and fail only when
  // read.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path.string() + ": cannot open input script" +
            (std::filesystem::exists(path, ec) ? ": not a regular file" : ": no such file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot open input script";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Tests the input stream, not `text`: inserting an empty file sets the fail bit on `text`, yet
  // an empty script is valid.
  if (in.bad()) {
    error = path.string() + ": cannot read input script";
    return std::nullopt;
  }
  return Parse(text.str(), path.string(), error);
}

}  // namespace showroom
