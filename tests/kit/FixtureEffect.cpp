/*
 * Registers this binary's plugin "KTST" and builds FixtureEffect instances whose shader and Init
 * result follow a file-level mode. The constructor picks the shader from the mode, and Init reads
 * the mode again when it is called. Tests therefore call SetFixtureMode before instantiating. Init
 * and Clean count their calls, so tests can compare counts before and after.
 */
#include "tests/kit/FixtureEffect.h"

#include "ffgl/PluginRegistry.h"

namespace kittest {

namespace {
// These three values are shared by every instance and persist across tests in the binary.
FixtureMode mode = FixtureMode::Normal;
int initCalls = 0;
int cleanCalls = 0;

// out = (input.r * Gain, input.g, Pick / 4, resolution.x / 1024)
const char* kBody = R"(
void main()
{
    vec4 c = texture(inputTexture, i_uv);
    fragColor = vec4(c.r * Gain, c.g, Pick * 0.25, resolution.x / 1024.0);
}
)";

// out = (frame / 255, bpm / 255, phase, deltaTime >= 0 and time > 0)
const char* kClockBody = R"(
void main()
{
    fragColor = vec4(float(frame) / 255.0, bpm / 255.0, phase, (time > 0.0 && deltaTime >= 0.0) ? 1.0 : 0.0);
}
)";

CFFGLPlugin* Create() { return new FixtureEffect(); }

ffglkit::PluginDescription Describe() {
  ffglkit::PluginDescription d;
  d.factory = &Create;
  d.id = "KTST";
  d.name = "Kit Fixture Long Name";  // longer than 16: must be cut, not overflow
  d.type = ffgl::FF_EFFECT;
  d.pluginMajor = 3;
  d.pluginMinor = 2;
  d.description = "fixture";
  d.about = "tests";
  return d;
}

// This namespace-scope object is built during static initialization, registering the description
// that Describe returns.
const ffglkit::PluginRegistration registration(Describe());
}  // namespace

void SetFixtureMode(FixtureMode m) { mode = m; }
int FixtureInitCalls() { return initCalls; }
int FixtureCleanCalls() { return cleanCalls; }

FixtureEffect::FixtureEffect() {
  AddParam(ffglqs::ParamRange::Create("Gain", 1.0f, {0.0f, 2.0f}));
  // The default of 2 selects "High", the third label.
  AddParam(ffglqs::ParamOption::Create("Pick", {"Low", "Mid", "High"}, 2));
  // Only Gain gets a display name, so the query for Pick's display name writes nothing.
  SetParamDisplayName("Gain", "Gain Amount", false);
  switch (mode) {
    case FixtureMode::BrokenShader:
      SetFragmentShader("void main() { this is not glsl }");
      break;
    case FixtureMode::Clock:
      SetFragmentShader(kClockBody);
      break;
    default:
      SetFragmentShader(kBody);
  }
}

ffgl::FFResult FixtureEffect::Init() {
  ++initCalls;
  // In FailingInit mode the call is counted first and then FF_FAIL is returned. The KitGL tests
  // rely on this to expect exactly one Clean.
  return mode == FixtureMode::FailingInit ? ffgl::FF_FAIL : ffgl::FF_SUCCESS;
}

void FixtureEffect::Clean() { ++cleanCalls; }

}  // namespace kittest
