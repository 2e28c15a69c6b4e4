// Where a plugin's programs get their fragment text: the built-in text, unless an
// injected source says otherwise (tests hand in one that does not compile). The
// returned text must stay valid until the compile is done.
#pragma once

#include <functional>

namespace ffglkit {

using ProgramTexts = std::function<const char*(const char* program, const char* builtIn)>;

// Every program compiles its own text.
inline ProgramTexts BuiltInProgramTexts() {
  return [](const char*, const char* builtIn) { return builtIn; };
}

}  // namespace ffglkit
