  // The material row (debris/MaterialTable.h) copied in whole: its 23 32-bit fields
  // in the record's order, which std140 packs exactly as the record is packed.
  float mG;
  float mTau;
  float mInherit;
  float mPop;
  float mSpin;
  float mFlutA;
  float mFlutW;
  float mStretch;
  float mExpand;
  float mTwinkle;
  float mAdditive;
  float mLife;
  float mSizeMin;
  float mSizeMax;
  float mSpawn;
  float mDrip;
  float mQuant;
  float mTurb;
  int mShape;
  float mSizeBy;
  float mRest;
  float mFric;
  float mCollide;
