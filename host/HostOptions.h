// vexhost's command line: what to load, what to feed it, how to drive it and where
// the pictures go. Parsing checks everything that can be checked without the plugin
// or a GL context and reports the first problem in one line.
#pragma once

#include <string>
#include <vector>

#include "host/Image.h"

namespace vexhost {

struct Assignment {
  std::string name;
  std::string value;
};

// One more rendering of the same input with other settings; one sheet row each.
struct Variant {
  std::string label;    // shown on the contact sheet
  std::string folder;   // sub-folder of the output folder
  std::vector<Assignment> settings;
};

struct HostOptions {
  enum class Mode { Render, List, Bench, Memory, Help, Version };
  enum class Progress { Auto, On, Off };

  Mode mode = Mode::Render;
  std::string pluginPath;
  int width = 480;
  int height = 270;
  bool sizeGiven = false;
  int frames = 90;
  bool framesGiven = false;
  double fps = 30.0;
  bool fpsGiven = false;
  std::string input = "performer";  // performer | performer-black | - | PNG folder, pattern or file
  std::string out;                  // PNG folder, a video file (by extension), or "-" for raw RGBA
  std::string sheet;                // contact sheet file
  int sheetTiles = 6;
  int sheetWidth = 240;
  Background background;
  std::vector<Assignment> sets;
  std::vector<Variant> variants;
  double bpm = 120.0;
  bool wallClock = false;
  bool strict = false;
  int benchFrames = 0;
  int warmup = 10;
  std::string baseline;
  Progress progress = Progress::Auto;
  bool quiet = false;

  bool RawOut() const { return out == "-"; }
  bool VideoOut() const;
  bool RawIn() const { return input == "-"; }
  bool PerformerInput() const { return input == "performer" || input == "performer-black"; }
};

bool ParseHostOptions(int argc, char** argv, HostOptions* options, std::string* error);
// "[LABEL:]Name=Value[,Name=Value...]"
bool ParseVariant(const std::string& text, Variant* variant, std::string* error);
bool ParseBackground(const std::string& text, Background* background);
// A file-system-safe folder name made from a label: letters, digits, '.', '_', '-'.
std::string FolderNameFor(const std::string& label);
std::string UsageText();

}  // namespace vexhost
