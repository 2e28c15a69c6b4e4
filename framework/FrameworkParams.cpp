#include "framework/FrameworkParams.h"

#include <cmath>

#include "framework/FrameSizes.h"

namespace vex {

namespace {

struct RangeDecl {
  const char* name;
  float defaultValue;
  float min;
  float max;
};

// Every default of the framework's range parameters, once.
constexpr RangeDecl kMotion{"Motion", 1.0f, 0.0f, 1.0f};
constexpr RangeDecl kMotionSens{"Motion_Sens", 0.6f, 0.0f, 1.0f};
constexpr RangeDecl kMotionDecay{"Motion_Decay", 0.92f, 0.0f, 0.99f};
constexpr RangeDecl kStudio3D{"Studio_3D", 0.0f, 0.0f, 1.0f};
constexpr RangeDecl kDebris{"Debris", 0.35f, 0.0f, 1.0f};
constexpr RangeDecl kCollide{"Collide", 1.0f, 0.0f, 1.0f};
constexpr RangeDecl kGround{"Ground", 1.0f, 0.0f, 1.0f};
constexpr RangeDecl kEdgeSmooth{"Edge_Smooth", 0.8f, 0.0f, 1.0f};
constexpr RangeDecl kInertia{"Inertia", 1.0f, 0.0f, 2.0f};
constexpr RangeDecl kLumaKey{"Luma_Key", 0.12f, 0.0f, 1.0f};

struct OptionDecl {
  const char* name;
  int defaultIndex;
};

// Scope and Mask_Source take the defaults the effect chose.
constexpr OptionDecl kMotionMode{"Motion_Mode", 0};  // No Motion
constexpr OptionDecl kMaterial{"Material", kMaterialNone};
constexpr const char* kScope = "Scope";
constexpr const char* kMaskSource = "Mask_Source";
constexpr OptionDecl kRenderScale{"Render_Scale", 0};  // Auto

void AddRange(ffglqs::Plugin& plugin, const RangeDecl& d) {
  plugin.AddParam(ffglqs::ParamRange::Create(d.name, d.defaultValue, ffgl::RangeStruct{d.min, d.max}));
}

void AddOption(ffglqs::Plugin& plugin, const char* name, std::vector<std::string> labels, int defaultIndex) {
  plugin.AddParam(ffglqs::ParamOption::Create(name, std::move(labels), defaultIndex));
}

template <class Handle>
float ValueOr(const Handle& handle, float declaredDefault) {
  return handle ? handle->GetValue() : declaredDefault;
}

}  // namespace

void FrameworkParams::Declare(ffglqs::Plugin& plugin, const EffectSetup& setup, bool motionGroup) {
  setup_ = setup;
  if (motionGroup) {
    AddOption(plugin, kMotionMode.name, {"No Motion", "Motion"}, kMotionMode.defaultIndex);
    AddRange(plugin, kMotion);
    AddRange(plugin, kMotionSens);
    AddRange(plugin, kMotionDecay);
  }
  if (setup.studio3D) AddRange(plugin, kStudio3D);
  AddRange(plugin, kDebris);
  AddRange(plugin, kCollide);
  AddRange(plugin, kGround);
  AddOption(plugin, kMaterial.name, MaterialOptionLabels(), kMaterial.defaultIndex);
  AddRange(plugin, kEdgeSmooth);
  AddRange(plugin, kInertia);
  AddOption(plugin, kScope, {"Full Frame", "Person"}, static_cast<int>(setup.defaultScope));
  AddOption(plugin, kMaskSource, {"Alpha (Mattebloom)", "Luma Key"}, static_cast<int>(setup.defaultMaskSource));
  AddRange(plugin, kLumaKey);
  AddOption(plugin, kRenderScale.name, {"Auto", "Full", "75%", "50%"}, kRenderScale.defaultIndex);
  Resolve(plugin);
}

void FrameworkParams::Resolve(const ffglqs::Plugin& plugin) {
  motionMode_ = plugin.GetParam(kMotionMode.name);
  motion_ = plugin.GetParam(kMotion.name);
  motionSens_ = plugin.GetParam(kMotionSens.name);
  motionDecay_ = plugin.GetParam(kMotionDecay.name);
  studio3D_ = plugin.GetParam(kStudio3D.name);
  debris_ = plugin.GetParam(kDebris.name);
  collide_ = plugin.GetParam(kCollide.name);
  ground_ = plugin.GetParam(kGround.name);
  material_ = plugin.GetParam(kMaterial.name);
  edgeSmooth_ = plugin.GetParam(kEdgeSmooth.name);
  inertia_ = plugin.GetParam(kInertia.name);
  scope_ = plugin.GetParam(kScope);
  maskSource_ = plugin.GetParam(kMaskSource);
  lumaKey_ = plugin.GetParam(kLumaKey.name);
  renderScale_ = plugin.GetParam(kRenderScale.name);
}

FrameValues FrameworkParams::Read() const {
  const FrameValues d = Defaults(setup_);
  FrameValues v;
  v.motionMode = ValueOr(motionMode_, d.motionMode);
  v.motion = ValueOr(motion_, d.motion);
  v.motionSens = ValueOr(motionSens_, d.motionSens);
  v.motionDecay = ValueOr(motionDecay_, d.motionDecay);
  v.studio3D = ValueOr(studio3D_, d.studio3D);
  v.debris = ValueOr(debris_, d.debris);
  v.collide = ValueOr(collide_, d.collide);
  v.ground = ValueOr(ground_, d.ground);
  v.material = RoundHalfAway(ValueOr(material_, static_cast<float>(d.material)));
  v.edgeSmooth = ValueOr(edgeSmooth_, d.edgeSmooth);
  v.inertia = ValueOr(inertia_, d.inertia);
  v.scope = ValueOr(scope_, d.scope);
  v.maskSource = ValueOr(maskSource_, d.maskSource);
  v.lumaKey = ValueOr(lumaKey_, d.lumaKey);
  v.renderScale = ValueOr(renderScale_, d.renderScale);
  return v;
}

FrameValues FrameworkParams::Defaults(const EffectSetup& setup) {
  FrameValues d;
  d.motionMode = static_cast<float>(kMotionMode.defaultIndex);
  d.motion = kMotion.defaultValue;
  d.motionSens = kMotionSens.defaultValue;
  d.motionDecay = kMotionDecay.defaultValue;
  d.studio3D = kStudio3D.defaultValue;
  d.debris = kDebris.defaultValue;
  d.collide = kCollide.defaultValue;
  d.ground = kGround.defaultValue;
  d.material = kMaterial.defaultIndex;
  d.edgeSmooth = kEdgeSmooth.defaultValue;
  d.inertia = kInertia.defaultValue;
  d.scope = static_cast<float>(setup.defaultScope);
  d.maskSource = static_cast<float>(setup.defaultMaskSource);
  d.lumaKey = kLumaKey.defaultValue;
  d.renderScale = static_cast<float>(kRenderScale.defaultIndex);
  return d;
}

}  // namespace vex
