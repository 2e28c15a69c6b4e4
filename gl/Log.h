// The plugin's one diagnostics channel. Every message goes to the standard error
// stream (and the debugger's output on Windows), and, once the host has handed over
// a log callback (SetLogCallback), through that callback too: a host that shows no
// console (the usual Windows host) then still tells the VJ why a layer stays empty.
// Only failures and what the timing switches print come through here.
#pragma once

#include <string>

namespace ffglkit {

// What the host hands over through SetLogCallback: a sink for one message.
using LogSink = void (*)(char* message);

// SetLogCallback's body: the host's log sink, or null to stop sending to it. Safe
// to call from any thread at any time, before or after any other call.
void SetLogCallback(LogSink callback);

// The plugin's name, put before every failure so a host's shared log says whose it
// is; set when the plugin registers.
void SetLogSource(const std::string& name);

// One message (a trailing newline is added for the stream, none for the host).
// Never throws.
void Log(const std::string& message) noexcept;

// A failure: the same, with the plugin's name before it.
void LogFailure(const std::string& message) noexcept;

}  // namespace ffglkit
