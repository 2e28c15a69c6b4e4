// Paths travel through the framework as UTF-8 text; the wide-character file
// functions of Windows need them as UTF-16, which widen() provides.
#pragma once

#include <string>

namespace vex {

// UTF-8 text as the platform's wide characters (UTF-16 on Windows, UTF-32
// elsewhere). Text that is not valid UTF-8 was most likely written in the system's
// ANSI code page, so it is converted from that instead (on other systems byte by
// byte, as Latin-1). Empty text gives empty text.
std::wstring widen(const std::string& utf8);

#ifdef _WIN32
// UTF-16 text as UTF-8; for paths the shell hands back.
std::string narrow(const std::wstring& wide);
#endif

}  // namespace vex
