#include "host/ListJob.h"

#include <cstdio>

#include "host/HostSession.h"
#include "host/ParamListing.h"

namespace vexhost {

JobResult RunList(const HostOptions& o) {
  HostSession session;
  session.leaks.SetQuiet(o.quiet);
  JobResult r = session.LoadPlugin(&session.plugin, o.pluginPath);
  if (r.code) return r;
  // Without an instance the list is still right, only without display names, so
  // print it either way and report the failure afterwards.
  ffgl::FFInstanceID instance = nullptr;
  JobResult gl = session.StartGL();
  if (gl.code == kExitOk) gl = session.CreateRunner(64, 36);
  if (gl.code == kExitOk) gl = session.Instantiate(&session.plugin, &instance);
  if (gl.code == kExitOk) session.plugin.ReadDisplayNames(instance);
  PrintParamListing(stdout, session.plugin.Info());
  std::fflush(stdout);
  session.Close();
  if (gl.code != kExitOk) return JobResult::Fail(gl.code, gl.message + " (display names not shown)");
  if (session.leaks.Total() > 0 && o.strict) return JobResult::Fail(kExitFailure, "the plugin leaked GL state (--strict)");
  return JobResult::Ok();
}

}  // namespace vexhost
