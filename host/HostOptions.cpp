/*
 * Turns vexhost's command line into a HostOptions. getopt_long walks argv and hands each option to
 * TakeOption, which offers it to four handler groups until one claims it; all of them fill a
 * shared ParseState. After the options, the single plugin path is taken, ChooseMode turns the
 * --list, --bench and --memory flags into a mode, and a render has its outputs checked. The getopt
 * globals optind, optarg, optopt and opterr carry state between these steps, so parsing is reset
 * at the start of each call. ParseBackground, ParseVariant and FolderNameFor are also used on
 * their own.
 */
#include "host/HostOptions.h"

#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "host/ParamAssignment.h"
#include "host/VideoFormats.h"

namespace vexhost {

namespace {

// Long-only values start at 1000, clear of the single characters getopt returns for short options
// and of ':' and '?'.
enum LongOnly {
  kSheet = 1000,
  kSheetTiles,
  kSheetWidth,
  kBackground,
  kSet,
  kVariant,
  kBpm,
  kWallClock,
  kStrict,
  kBench,
  kWarmup,
  kBaseline,
  kProgress,
  kNoProgress,
  kList,
  kMemory,
  kVersion,
};

// The all-zero entry ends the table for getopt_long and for the walk in OptionName.
const option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"list", no_argument, nullptr, kList},
    {"memory", no_argument, nullptr, kMemory},
    {"size", required_argument, nullptr, 's'},
    {"frames", required_argument, nullptr, 'n'},
    {"fps", required_argument, nullptr, 'r'},
    {"input", required_argument, nullptr, 'i'},
    {"out", required_argument, nullptr, 'o'},
    {"sheet", required_argument, nullptr, kSheet},
    {"sheet-tiles", required_argument, nullptr, kSheetTiles},
    {"sheet-width", required_argument, nullptr, kSheetWidth},
    {"background", required_argument, nullptr, kBackground},
    {"set", required_argument, nullptr, kSet},
    {"variant", required_argument, nullptr, kVariant},
    {"bpm", required_argument, nullptr, kBpm},
    {"wall-clock", no_argument, nullptr, kWallClock},
    {"strict", no_argument, nullptr, kStrict},
    {"bench", required_argument, nullptr, kBench},
    {"warmup", required_argument, nullptr, kWarmup},
    {"baseline", required_argument, nullptr, kBaseline},
    {"progress", no_argument, nullptr, kProgress},
    {"no-progress", no_argument, nullptr, kNoProgress},
    {"quiet", no_argument, nullptr, 'q'},
    {nullptr, 0, nullptr, 0},
};

// The option getopt complained about, as the user wrote it.
std::string OptionName(int value, char** argv) {
  // A short option's value is its letter; long-only values are above 127 and fall through to the
  // table. A value of 0 matches no entry and falls back to the argument getopt last consumed.
  if (value > 0 && value < 128 && std::isalpha(value)) return std::string("-") + static_cast<char>(value);
  for (const option* o = kOptions; o->name; ++o)
    if (value != 0 && o->val == value) return std::string("--") + o->name;
  return optind > 0 ? std::string(argv[optind - 1]) : std::string("?");
}

// The whole string must be a base-10 number within [lo, hi]: "12x" stops at 'x' and fails, an
// out-of-range value sets errno and fails. Leading spaces are skipped by strtol.
bool ParseInt(const char* text, long lo, long hi, int* out) {
  if (!text || !*text) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

// No errno check is needed for range: an overflowing value comes back infinite and "nan" comes
// back NaN, both rejected by isfinite. "1e3" is accepted as 1000.
bool ParseDouble(const char* text, double lo, double hi, double* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (*end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Splits at the first 'x' or 'X'; each side must be 1 to 9 digits, so atoi stays within int.
// "480x270" gives 480 and 270; "480x", "+480x270" and "480x270x2" fail. Zero passes here and is
// rejected by the caller.
bool ParseSize(const std::string& text, int* w, int* h) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const std::string a = text.substr(0, x), b = text.substr(x + 1);
  auto digits = [](const std::string& s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
  };
  if (!digits(a) || !digits(b)) return false;
  *w = std::atoi(a.c_str());
  *h = std::atoi(b.c_str());
  return true;
}

// Returns -1 for anything not a hex digit, which the caller treats as a parse failure.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Builds the result locally and writes *background only on success, so a bad value leaves the
// previous setting. The keywords are case-sensitive. Six hex digits with or without '#': "#ff8000"
// gives r = 15·16+15 = 255, g = 8·16+0 = 128, b = 0.
bool ParseBackground(const std::string& text, Background* background) {
  Background b;
  if (text == "none") {
    b.kind = Background::Kind::None;
  } else if (text == "checker") {
    b.kind = Background::Kind::Checker;
  } else if (text == "black" || text == "white") {
    b.kind = Background::Kind::Colour;
    b.r = b.g = b.b = text == "white" ? 255 : 0;
  } else {
    const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6) return false;
    int v[6];
    for (int i = 0; i < 6; ++i)
      if ((v[i] = HexDigit(hex[static_cast<size_t>(i)])) < 0) return false;
    b.kind = Background::Kind::Colour;
    b.r = static_cast<uint8_t>(v[0] * 16 + v[1]);
    b.g = static_cast<uint8_t>(v[2] * 16 + v[3]);
    b.b = static_cast<uint8_t>(v[4] * 16 + v[5]);
  }
  *background = b;
  return true;
}

// Keeps letters, digits, '.', '_' and '-', turns '=' into '-' and every other byte into '_':
// "amount=0.5 mode=soft" becomes "amount-0.5_mode-soft".
std::string FolderNameFor(const std::string& label) {
  std::string out;
  for (char c : label) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '.' || c == '_' || c == '-')
      out += c;
    else if (c == '=')
      out += '-';
    else
      out += '_';
  }
  // Never "." or ".." or a hidden name: the folder must stay inside the output folder.
  while (!out.empty() && out[0] == '.') out[0] = '_';
  // Only an empty label reaches here empty.
  if (out.empty()) out = "variant";
  return out;
}

// Writes *variant only on success. A colon counts as the label separator only before the first
// '=', so "mode=a:b" has no label and the value "a:b", while "soft:mode=a" has the label "soft".
bool ParseVariant(const std::string& text, Variant* variant, std::string* error) {
  Variant v;
  std::string body = text;
  const size_t colon = text.find(':');
  const size_t eq = text.find('=');
  if (colon != std::string::npos && (eq == std::string::npos || colon < eq)) {
    v.label = text.substr(0, colon);
    body = text.substr(colon + 1);
  }
  // "LABEL:" alone renders the common settings under that label.
  size_t start = !v.label.empty() && body.empty() ? std::string::npos : 0;
  // After a trailing comma, start equals body.size() and one empty item is still split.
  while (start != std::string::npos && start <= body.size()) {
    const size_t comma = body.find(',', start);
    const std::string item = body.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    Assignment a;
    if (!SplitAssignment(item, &a.name, &a.value)) {
      *error = "--variant '" + text + "': expected [LABEL:]NAME=VALUE[,NAME=VALUE...]";
      return false;
    }
    v.settings.push_back(a);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // Without a label, the settings themselves become it: "amount=1,mode=b" is labelled "amount=1
  // mode=b".
  if (v.label.empty()) {
    for (const Assignment& a : v.settings) v.label += (v.label.empty() ? "" : " ") + a.name + "=" + a.value;
  }
  v.folder = FolderNameFor(v.label);
  *variant = v;
  return true;
}

namespace {

// What the command line said beyond the options themselves.
struct ParseState {
  // Mode-choosing flags are collected here rather than set as the mode at once, so ChooseMode can
  // reject combinations; --help and --version set the mode directly.
  HostOptions o;
  bool listGiven = false;
  bool benchGiven = false;
  bool memoryGiven = false;
};

// An option handler's answer: the option is not its own, it was taken, or its value
// is wrong (the message is in *error).
enum class Taken { NotMine, Yes, Failed };

Taken Fail(std::string* error, std::string message) {
  *error = std::move(message);
  return Taken::Failed;
}

// An empty value, including a missing optarg turned into "", is rejected with the given message.
Taken NeedsText(const std::string& arg, std::string* field, std::string* error, const char* message) {
  if (arg.empty()) return Fail(error, message);
  *field = arg;
  return Taken::Yes;
}

// --list, --bench, --warmup, --baseline, --help, --version.
Taken TakeModeOption(int c, const char* optarg, ParseState& s, std::string* error) {
  // optarg is null for options without a value; arg then stays empty for messages while ParseInt
  // receives the raw pointer and rejects null itself.
  const std::string arg = optarg ? optarg : "";
  switch (c) {
    case 'h': s.o.mode = HostOptions::Mode::Help; return Taken::Yes;
    case kVersion: s.o.mode = HostOptions::Mode::Version; return Taken::Yes;
    case kList: s.listGiven = true; return Taken::Yes;
    case kMemory: s.memoryGiven = true; return Taken::Yes;
    case kBench:
      if (!ParseInt(optarg, 1, 100000, &s.o.benchFrames))
        return Fail(error, "--bench '" + arg + "': expected a number of frames from 1 to 100000");
      s.benchGiven = true;
      return Taken::Yes;
    case kWarmup:
      if (!ParseInt(optarg, 0, 10000, &s.o.warmup))
        return Fail(error, "--warmup '" + arg + "': expected a number of frames from 0 to 10000");
      return Taken::Yes;
    case kBaseline: return NeedsText(arg, &s.o.baseline, error, "--baseline needs a plugin file");
    default: return Taken::NotMine;
  }
}

// --input, --size, --frames, --fps, --bpm.
Taken TakeInputOption(int c, const char* optarg, ParseState& s, std::string* error) {
  HostOptions& o = s.o;
  const std::string arg = optarg ? optarg : "";
  switch (c) {
    case 'i': return NeedsText(arg, &o.input, error, "--input needs a value");
    case 's':
      if (!ParseSize(arg, &o.width, &o.height))
        return Fail(error, "--size '" + arg + "': expected WIDTHxHEIGHT, e.g. 480x270");
      // ParseSize accepts "0x270", so zero sizes are caught here.
      if (o.width <= 0 || o.height <= 0) return Fail(error, "--size " + arg + ": width and height must be at least 1");
      o.sizeGiven = true;
      return Taken::Yes;
    case 'n':
      if (!ParseInt(optarg, 1, 1000000, &o.frames))
        return Fail(error, "--frames '" + arg + "': expected a whole number from 1 to 1000000");
      o.framesGiven = true;
      return Taken::Yes;
    case 'r':
      // The lower bound of 0.001 keeps the rate above zero, which HostTimeOf divides by.
      if (!ParseDouble(optarg, 0.001, 1000.0, &o.fps))
        return Fail(error, "--fps '" + arg + "': expected a number above 0 and up to 1000");
      o.fpsGiven = true;
      return Taken::Yes;
    case kBpm:
      if (!ParseDouble(optarg, 1.0, 999.0, &o.bpm)) return Fail(error, "--bpm '" + arg + "': expected a tempo from 1 to 999");
      return Taken::Yes;
    default: return Taken::NotMine;
  }
}

// --set, --variant, --wall-clock.
Taken TakeSettingOption(int c, const char* optarg, ParseState& s, std::string* error) {
  HostOptions& o = s.o;
  const std::string arg = optarg ? optarg : "";
  switch (c) {
    case kSet: {
      Assignment a;
      // Repeatable: each --set is appended, so settings keep command-line order.
      if (!SplitAssignment(arg, &a.name, &a.value)) return Fail(error, "--set '" + arg + "': expected NAME=VALUE");
      o.sets.push_back(a);
      return Taken::Yes;
    }
    case kVariant: {
      Variant v;
      // ParseVariant writes its own message into *error.
      if (!ParseVariant(arg, &v, error)) return Taken::Failed;
      o.variants.push_back(v);
      return Taken::Yes;
    }
    case kWallClock: o.wallClock = true; return Taken::Yes;
    default: return Taken::NotMine;
  }
}

// --out, --sheet, --sheet-tiles, --sheet-width, --background, --strict, --progress,
// --no-progress, --quiet.
Taken TakeOutputOption(int c, const char* optarg, ParseState& s, std::string* error) {
  HostOptions& o = s.o;
  const std::string arg = optarg ? optarg : "";
  switch (c) {
    case 'o':
      return NeedsText(arg, &o.out, error, "--out needs a folder, a video file or - for standard output");
    case kSheet: return NeedsText(arg, &o.sheet, error, "--sheet needs a file name");
    case kSheetTiles:
      if (!ParseInt(optarg, 1, 32, &o.sheetTiles))
        return Fail(error, "--sheet-tiles '" + arg + "': expected a whole number from 1 to 32");
      return Taken::Yes;
    case kSheetWidth:
      if (!ParseInt(optarg, 16, 1920, &o.sheetWidth))
        return Fail(error, "--sheet-width '" + arg + "': expected a whole number of pixels from 16 to 1920");
      return Taken::Yes;
    case kBackground:
      if (!ParseBackground(arg, &o.background))
        return Fail(error, "--background '" + arg + "': expected none, checker, black, white or #RRGGBB");
      return Taken::Yes;
    case kStrict: o.strict = true; return Taken::Yes;
    case kProgress: o.progress = HostOptions::Progress::On; return Taken::Yes;
    case kNoProgress: o.progress = HostOptions::Progress::Off; return Taken::Yes;
    case 'q': o.quiet = true; return Taken::Yes;
    default: return Taken::NotMine;
  }
}

// One option as getopt returned it, offered to each group in turn.
bool TakeOption(int c, char** argv, ParseState& s, std::string* error) {
  // The leading ':' in the option string makes getopt return ':' for a missing value, with the
  // option in optopt.
  if (c == ':') {
    *error = "option " + OptionName(optopt, argv) + " needs a value";
    return false;
  }
  // Each option value appears in only one group's switch, so the first answer other than NotMine
  // decides. An unknown option comes back as '?', which no group claims.
  for (auto take : {TakeModeOption, TakeInputOption, TakeSettingOption, TakeOutputOption}) {
    const Taken t = take(c, optarg, s, error);
    if (t != Taken::NotMine) return t == Taken::Yes;
  }
  *error = "unknown option " + OptionName(optopt, argv) + " (see --help)";
  return false;
}

// Exactly one plugin path after the options.
bool TakePluginPath(int argc, char** argv, HostOptions& o, std::string* error) {
  // optind now points at the first argument getopt did not treat as an option.
  if (optind >= argc) {
    *error = "no plugin given (usage: vexhost [options] PLUGIN, see --help)";
    return false;
  }
  if (argc - optind > 1) {
    *error = "more than one plugin given ('" + std::string(argv[optind]) + "' and '" + argv[optind + 1] + "')";
    return false;
  }
  o.pluginPath = argv[optind];
  return true;
}

// The mode the options chose, and the inputs that mode cannot use.
bool ChooseMode(ParseState& s, std::string* error) {
  HostOptions& o = s.o;
  // Only one of the three may be given; the mode then follows from whichever flag is set,
  // otherwise it stays Render.
  if (int(s.listGiven) + int(s.benchGiven) + int(s.memoryGiven) > 1) {
    *error = "--list, --bench and --memory cannot be combined";
    return false;
  }
  if (s.listGiven) o.mode = HostOptions::Mode::List;
  if (s.benchGiven) o.mode = HostOptions::Mode::Bench;
  if (s.memoryGiven) o.mode = HostOptions::Mode::Memory;
  // Applies to every mode but Help and Version, which never reach this check.
  if (o.RawIn() && !o.sizeGiven) {
    *error = "raw input on standard input needs --size WIDTHxHEIGHT";
    return false;
  }
  if (o.mode == HostOptions::Mode::Bench && o.RawIn()) {
    *error = "--bench needs an input it can replay, not standard input";
    return false;
  }
  return true;
}

// A render must write something, and its variants must be replayable and apart.
bool CheckRenderOutputs(const HostOptions& o, std::string* error) {
  // Video, raw and sheet outputs are all optional individually, but at least one of --out and
  // --sheet is needed.
  if (o.out.empty() && o.sheet.empty()) {
    *error = "nothing to write: give --out FOLDER, --out FILE.mov (or .mkv, .webm, .mp4), --out - or --sheet FILE";
    return false;
  }
  // A name like "clip.avi" or "still.png" would otherwise become a folder of frames.
  if (!o.RawOut() && IsOtherMediaName(o.out)) {
    *error = "--out '" + o.out + "': vexhost writes video as " + VideoFormatList() +
             "; for PNG frames give a folder name without an extension";
    return false;
  }
  if (!o.variants.empty() && o.RawOut()) {
    *error = "--variant cannot be combined with raw output on standard output";
    return false;
  }
  if (!o.variants.empty() && o.RawIn()) {
    *error = "--variant needs an input it can replay, not standard input";
    return false;
  }
  // Folder names, not labels, must be distinct: the labels "a b" and "a_b" both map to the folder
  // "a_b".
  std::set<std::string> folders;
  for (const Variant& v : o.variants)
    if (!folders.insert(v.folder).second) {
      *error = "two variants would share the folder '" + v.folder + "'; give them labels (LABEL:NAME=VALUE)";
      return false;
    }
  return true;
}

}  // namespace

// *options is written only when parsing and every check succeed. opterr = 0 keeps getopt silent,
// so all messages come from the handlers.
bool ParseHostOptions(int argc, char** argv, HostOptions* options, std::string* error) {
  ParseState s;
  opterr = 0;
  optind = 0;  // a full re-initialisation, so the parser can run more than once
  int c;
  while ((c = getopt_long(argc, argv, ":hs:n:r:i:o:q", kOptions, nullptr)) != -1)
    if (!TakeOption(c, argv, s, error)) return false;
  // Help and Version need no plugin path and skip every later check.
  const bool done = s.o.mode == HostOptions::Mode::Help || s.o.mode == HostOptions::Mode::Version;
  if (!done) {
    if (!TakePluginPath(argc, argv, s.o, error) || !ChooseMode(s, error)) return false;
    if (s.o.mode == HostOptions::Mode::Render && !CheckRenderOutputs(s.o, error)) return false;
  }
  *options = s.o;
  return true;
}

// Raw output is excluded first; otherwise the output name's video format decides.
bool HostOptions::VideoOut() const { return !RawOut() && VideoFormatFor(out) != nullptr; }

// The defaults and ranges quoted here mirror the HostOptions initialisers and the parse ranges
// above, so they change together.
std::string UsageText() {
  return R"usage(usage: vexhost [options] PLUGIN

Runs an FFGL 2.x effect plugin headless (OpenGL 4.1 on Mesa's software
rasteriser), frame by frame as a VJ host drives it, and writes the pictures out.

What to do (default: render)
      --list              print the plugin's identity and parameters, then exit
      --bench N           time N frames of the plugin and of a pass-through effect,
                          with the GPU time of each pipeline span from the pass
                          timer (FX_PASS_TIMES, 30-frame windows after the warm-up)
      --warmup N          frames run before timing starts (default 10)
      --baseline FILE     the pass-through plugin for --bench
                          (default: vex_passthrough.so next to vexhost)
      --memory            print the GPU memory one layer of the plugin holds at
                          1280x720, 1920x1080 and 3840x2160 with the --set
                          settings, without and with debris, what a second
                          layer adds and what the layers share

Input
  -i, --input SRC         performer        the built-in dancing figure (default)
                          performer-black  the same figure, opaque, on black
                          FILE             a video: any container and codec
                                           FFmpeg's libraries read (.mp4, .mov,
                                           .mkv, .webm, .avi, ...); its first
                                           video stream, with its alpha if it
                                           has one; sound is left out
                          FOLDER           every *.png in it, in name order
                          PATTERN          numbered files, e.g. clip/f_%04d.png
                          FILE.png         one still picture on every frame
                          -                raw RGBA frames on standard input
                                           (straight alpha; needs --size)
  -s, --size WxH          output size (default 480x270, or the input's size)
  -n, --frames N          frames to render (default 90, or until the input ends)
  -r, --fps F             frame rate of the host clock and of a video output
                          (default 30, or a video input's own rate, whose
                          timestamps then drive the host clock; with --fps its
                          frames are re-timed, none dropped or repeated)
      --bpm B             tempo sent as beat info (default 120)

Plugin settings
      --set NAME=VALUE    set a parameter before the first frame; NAME is the
                          name or the display name, VALUE a number or an
                          option's label, or the start of one ("alpha" for
                          "Alpha (Mattebloom)") (repeatable); a setting that
                          does nothing with the others gets a warning
      --variant SETTINGS  render the clip once more with extra settings:
                          [LABEL:]NAME=VALUE[,NAME=VALUE...] (repeatable; each
                          goes to its own sub-folder and contact-sheet row)
      --wall-clock        do not set FX_DEMO_CLOCK=1 for the plugin (output then
                          depends on the wall clock)

Output
  -o, --out FOLDER        write frame_00000.png, frame_00001.png, ... (straight alpha)
  -o, --out FILE.mov      a video, chosen by the extension (with --variant the
  -o, --out FILE.mkv      clips follow each other in the one file):
  -o, --out FILE.webm       FILE.mov      ProRes 4444 with alpha
  -o, --out FILE.mp4        FILE.mkv      FFV1, lossless, with alpha
                            FILE.webm     VP9 with alpha
                            FILE.mp4      H.264, no alpha: the frames are put
                                          over black (or --background); an
                                          even width and height
  -o, --out -             write raw RGBA frames to standard output
      --sheet FILE        write a contact sheet PNG (input row + one row per clip)
      --sheet-tiles N     frames per sheet row (default 6)
      --sheet-width PX    width of one sheet tile (default 240)
      --background B      composite frames over none (default), checker, black,
                          white or #RRGGBB
      --strict            a GL state leak of the plugin is an error
      --progress          show progress (the default, unless --quiet): a bar
                          on a terminal, a plain line every 5 s otherwise
      --no-progress       never show progress
  -q, --quiet             print errors only
  -h, --help              this text
      --version           vexhost's version

Exit status: 0 success, 1 rendering, input or output failure (or a leak with
--strict), 2 bad command line, parameter or value, 3 the plugin cannot be loaded
or instantiated, 130 interrupted. A failed or interrupted run leaves no partly
written file behind.
)usage";
}

}  // namespace vexhost
