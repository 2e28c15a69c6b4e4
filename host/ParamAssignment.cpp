/*
 * Resolves a command-line "Name=Value" against the plugin's parameters into a ParamValue ready to
 * send. SplitAssignment cuts the text, and ResolveParam finds the parameter through FindParam. It
 * then hands the trimmed value to one resolver per kind: options, switches, or numbers checked
 * against a range. Text and file values pass through as typed. A failure leaves the output
 * untouched and writes a one-line reason into the error string.
 */
#include "host/ParamAssignment.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vexhost {

namespace {

// Folds case and turns spaces into underscores, so "Edge Glow" and "EDGE_GLOW" both give
// "edge_glow"; the cast to unsigned char keeps tolower away from negative values.
std::string Normalise(const std::string& s) {
  std::string out;
  for (char c : s) out += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Accepts only text that strtod consumes entirely after trimming, so "0.5" passes while "0.5x", ""
// and "inf" are refused.
bool ParseNumber(const std::string& text, float* out) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
  *out = static_cast<float>(v);
  return true;
}

std::string Number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Tries the exact name, then the exact display name, then a normalised match against either. Only
// that last pass can be ambiguous, when two different parameters give the same key.
const ParamInfo* FindParam(const std::vector<ParamInfo>& params, const std::string& name, std::string* error) {
  for (const ParamInfo& p : params)
    if (p.name == name) return &p;
  for (const ParamInfo& p : params)
    if (!p.displayName.empty() && p.displayName == name) return &p;
  const std::string key = Normalise(name);
  const ParamInfo* found = nullptr;
  for (const ParamInfo& p : params) {
    if (Normalise(p.name) == key || (!p.displayName.empty() && Normalise(p.displayName) == key)) {
      if (found && found != &p) {
        *error = "parameter '" + name + "' is ambiguous ('" + found->name + "' or '" + p.name + "')";
        return nullptr;
      }
      found = &p;
    }
  }
  if (!found) *error = "the plugin has no parameter '" + name + "' (see --list)";
  return found;
}

}  // namespace

// The value keeps everything after the first '=', spaces and further '=' included: " Mode = a=b"
// gives name "Mode" and value " a=b".
bool SplitAssignment(const std::string& assignment, std::string* name, std::string* value) {
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos) return false;
  *name = Trim(assignment.substr(0, eq));
  *value = assignment.substr(eq + 1);
  return !name->empty();
}

namespace {

std::string ListOf(const std::vector<const ParamElement*>& elements, const char* separator) {
  std::string out;
  for (const ParamElement* e : elements) out += (out.empty() ? "" : separator) + e->label;
  return out;
}

// "A, B or C"
std::string OneOf(const std::vector<const ParamElement*>& elements) {
  // Needs at least one element; ResolveOption calls it only with two or more, so two labels read
  // "A or B".
  std::vector<const ParamElement*> head(elements.begin(), elements.end() - 1);
  return ListOf(head, ", ") + " or " + elements.back()->label;
}

// An option by its label, or by its value (which for most plugins is its position),
// or by the start of one label.
bool ResolveOption(const ParamInfo& p, const std::string& value, const std::string& v, ParamValue* result,
                   std::string* error) {
  // An exact label beats a numeric value, which beats a prefix, so a label that reads like a
  // number wins over the element whose value is that number.
  const std::string key = Normalise(v);
  for (const ParamElement& e : p.elements)
    if (Normalise(e.label) == key) {
      result->value = e.value;
      result->shown = e.label;
      return true;
    }
  float number = 0.0f;
  if (ParseNumber(v, &number))
    for (const ParamElement& e : p.elements)
      if (e.value == number) {
        result->value = e.value;
        result->shown = e.label;
        return true;
      }
  // The start of a label is enough ("alpha" for "Alpha (Mattebloom)") when only one
  // label starts that way.
  std::vector<const ParamElement*> starts;
  // The empty key is skipped because every label starts with the empty string, which would make
  // all options candidates.
  if (!key.empty())
    for (const ParamElement& e : p.elements)
      if (Normalise(e.label).compare(0, key.size(), key) == 0) starts.push_back(&e);
  if (starts.size() == 1) {
    result->value = starts[0]->value;
    result->shown = starts[0]->label;
    return true;
  }
  if (starts.size() > 1) {
    *error = p.name + ": '" + value + "' could be " + OneOf(starts);
    return false;
  }
  std::vector<const ParamElement*> all;
  for (const ParamElement& e : p.elements) all.push_back(&e);
  *error = p.name + ": '" + value + "' is not one of its options (" + ListOf(all, ", ") + ")";
  return false;
}

bool ResolveSwitch(const ParamInfo& p, const std::string& value, const std::string& v, ParamValue* result,
                   std::string* error) {
  const std::string key = Normalise(v);
  // Normalise lowercases first, so "ON", "Yes" and "TRUE" are accepted as well.
  if (key == "1" || key == "on" || key == "true" || key == "yes") {
    result->value = 1.0f;
  } else if (key == "0" || key == "off" || key == "false" || key == "no") {
    result->value = 0.0f;
  } else {
    *error = p.name + ": '" + value + "' is not on or off";
    return false;
  }
  result->shown = result->value != 0.0f ? "on" : "off";
  return true;
}

// A number inside the parameter's range (0 to 1 for types without one), whole for
// integer parameters.
bool ResolveNumber(const ParamInfo& p, const std::string& value, const std::string& v, ParamValue* result,
                   std::string* error) {
  float number = 0.0f;
  if (!ParseNumber(v, &number)) {
    *error = p.name + ": '" + value + "' is not a number";
    return false;
  }
  // Only range and integer parameters carry a plugin-given range; colour, position and the other
  // float types are held to 0 to 1. For an integer parameter from 0 to 10, "12" fails the range
  // test, and "3.5" passes it but fails the whole-number test.
  const bool ranged = p.type == ffgl::FF_TYPE_STANDARD || p.type == ffgl::FF_TYPE_INTEGER;
  const float lo = ranged ? p.min : 0.0f, hi = ranged ? p.max : 1.0f;
  if (number < lo || number > hi) {
    *error = p.name + ": " + Number(number) + " is outside its range " + Number(lo) + " to " + Number(hi);
    return false;
  }
  if (p.type == ffgl::FF_TYPE_INTEGER && number != std::floor(number)) {
    *error = p.name + ": " + Number(number) + " is not a whole number";
    return false;
  }
  result->value = number;
  result->shown = Number(number);
  return true;
}

}  // namespace

bool ResolveParam(const std::vector<ParamInfo>& params, const std::string& name, const std::string& value,
                  ParamValue* out, std::string* error) {
  const ParamInfo* p = FindParam(params, name, error);
  if (!p) return false;
  ParamValue result;
  result.index = p->index;
  result.name = p->name;
  // Text and file values keep their raw spelling, spaces included. Every other kind resolves from
  // this trimmed copy, while error messages quote the value as typed.
  const std::string v = Trim(value);
  bool ok = true;
  if (p->IsText()) {
    result.isText = true;
    result.text = value;
    result.shown = value;
  } else if (p->IsOption()) {
    ok = ResolveOption(*p, value, v, &result, error);
  } else if (p->type == ffgl::FF_TYPE_BOOLEAN || p->type == ffgl::FF_TYPE_EVENT) {
    ok = ResolveSwitch(*p, value, v, &result, error);
  } else if (p->type == ffgl::FF_TYPE_BUFFER) {
    *error = p->name + ": a buffer parameter cannot be set from the command line";
    ok = false;
  } else {
    ok = ResolveNumber(*p, value, v, &result, error);
  }
  // *out is written only on success, so a refused assignment leaves the caller's value as it was.
  if (ok) *out = result;
  return ok;
}

}  // namespace vexhost
