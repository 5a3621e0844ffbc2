#pragma once
// Reading what comes from outside the program (saves, settings, translations,
// maps, catalogues, scripts): a whole regular file up to a size, and JSON no
// deeper than a fixed nesting depth, so that no file can make the game read
// without end, allocate without bound or recurse as deep as it says. Every
// failure is a reason that names the file; nothing here throws.
//
//   tz::FileText f = tz::ReadWholeFile(path, 1 << 20);
//   if (!f.ok) return f.missing ? Defaults() : Fail(f.why);
//   nlohmann::json doc;
//   std::string why;
//   if (!tz::ParseJson(f.text, doc, why)) return Fail(path + ": " + why);
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tz {

// Deeper nesting than any file of ours has; a document past it is refused.
inline constexpr int kMaxJsonDepth = 64;

struct FileText {
  bool ok = false;
  bool missing = false;  // no file (or directory entry) of that name: often "nothing saved yet"
  std::string text;
  std::string why;  // "<path>: not a regular file", "<path>: larger than N bytes", "<path>: cannot read: ..."
};

// Reads the regular file `path` whole. A device, a pipe or a directory is
// refused without reading it; a file longer than `maxBytes` is refused after
// reading at most one byte more than that.
FileText ReadWholeFile(const std::string& path, size_t maxBytes);

struct JsonOptions {
  int maxDepth = kMaxJsonDepth;
  bool refuseDuplicateKeys = false;  // an object naming a key twice is refused, naming the key
};

namespace detail {

// Builds the document as nlohmann's own DOM parser does, refusing a nesting
// past the limit and, when asked, a key given twice in one object.
template <class Json>
class LimitedSax {
 public:
  using number_integer_t = typename Json::number_integer_t;
  using number_unsigned_t = typename Json::number_unsigned_t;
  using number_float_t = typename Json::number_float_t;
  using string_t = typename Json::string_t;
  using binary_t = typename Json::binary_t;

  LimitedSax(Json& out, const JsonOptions& o, std::string& why) : _dom(out, false), _o(o), _why(why) {}

  bool null() { return _dom.null(); }
  bool boolean(bool v) { return _dom.boolean(v); }
  bool number_integer(number_integer_t v) { return _dom.number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return _dom.number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& s) { return _dom.number_float(v, s); }
  bool string(string_t& v) { return _dom.string(v); }
  bool binary(binary_t& v) { return _dom.binary(v); }
  bool start_object(std::size_t n) {
    if (!Deeper()) return false;
    if (_o.refuseDuplicateKeys) _keys.emplace_back();
    return _dom.start_object(n);
  }
  bool key(string_t& k) {
    if (_o.refuseDuplicateKeys && !_keys.empty() && !_keys.back().insert(std::string(k.begin(), k.end())).second) {
      _why = "the key \"" + std::string(k.begin(), k.end()).substr(0, 64) + "\" is given twice in one object";
      return false;
    }
    return _dom.key(k);
  }
  bool end_object() {
    --_depth;
    if (_o.refuseDuplicateKeys && !_keys.empty()) _keys.pop_back();
    return _dom.end_object();
  }
  bool start_array(std::size_t n) { return Deeper() && _dom.start_array(n); }
  bool end_array() {
    --_depth;
    return _dom.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    std::string s = e.what();
    size_t close = s.find("] ");
    if (!s.empty() && s[0] == '[' && close != std::string::npos) s.erase(0, close + 2);
    _why = "not valid JSON: " + s;
    return false;
  }

 private:
  bool Deeper() {
    if (++_depth <= _o.maxDepth) return true;
    _why = "nested deeper than " + std::to_string(_o.maxDepth) + " levels";
    return false;
  }
  nlohmann::detail::json_sax_dom_parser<Json> _dom;
  const JsonOptions& _o;
  std::string& _why;
  int _depth = 0;
  std::vector<std::set<std::string>> _keys;
};

}  // namespace detail

// Parses `text` into `out` (any nlohmann document type). False with `why`
// when it is not JSON, nests deeper than the limit, or repeats a key the
// options refuse; `out` is then empty.
template <class Json = nlohmann::json>
bool ParseJson(std::string_view text, Json& out, std::string& why, const JsonOptions& options = {}) {
  why.clear();
  Json doc;
  bool ok = false;
  try {
    detail::LimitedSax<Json> sax(doc, options, why);
    ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true, false);
  } catch (const std::exception& e) {
    ok = false;
    why = std::string("not valid JSON: ") + e.what();
  }
  if (!ok) {
    if (why.empty()) why = "not valid JSON";
    out = Json();
    return false;
  }
  out = std::move(doc);
  return true;
}

}  // namespace tz
