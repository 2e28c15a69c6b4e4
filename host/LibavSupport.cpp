/*
 * Silences FFmpeg logging and turns its error codes into text.
 */
#include "host/LibavSupport.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace vexhost {

void QuietLibav() { av_log_set_level(AV_LOG_QUIET); }

std::string LibavError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  // If no text is found, the bare number is returned.
  if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
  return text;
}

}  // namespace vexhost
