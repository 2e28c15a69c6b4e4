// DUDI_Lumenshade: the performer as a single-hue figure, a tinted fill with a
// glowing outline and sparkling edge dots, mixed over the source. Everything but its
// six parameters and its program text comes from FXBase.
#pragma once

#include "framework/FXBase.h"

namespace vex {

class DUDI_Lumenshade : public FXBase {
 public:
  DUDI_Lumenshade();
  // Tests hand in their own program texts, target failures or pass timer.
  explicit DUDI_Lumenshade(FrameworkEnv env);
  ~DUDI_Lumenshade() override;
};

}  // namespace vex
