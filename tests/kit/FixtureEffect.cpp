#include "tests/kit/FixtureEffect.h"

#include "ffgl/PluginRegistry.h"

namespace kittest {

namespace {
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

const ffglkit::PluginRegistration registration(Describe());
}  // namespace

void SetFixtureMode(FixtureMode m) { mode = m; }
int FixtureInitCalls() { return initCalls; }
int FixtureCleanCalls() { return cleanCalls; }

FixtureEffect::FixtureEffect() {
  AddParam(ffglqs::ParamRange::Create("Gain", 1.0f, {0.0f, 2.0f}));
  AddParam(ffglqs::ParamOption::Create("Pick", {"Low", "Mid", "High"}, 2));
  SetParamDisplayName("Gain", "Gain Amount", false);
  SetFragmentShader(mode == FixtureMode::BrokenShader ? std::string("void main() { this is not glsl }") : kBody);
}

ffgl::FFResult FixtureEffect::Init() {
  ++initCalls;
  return mode == FixtureMode::FailingInit ? ffgl::FF_FAIL : ffgl::FF_SUCCESS;
}

void FixtureEffect::Clean() { ++cleanCalls; }

}  // namespace kittest
