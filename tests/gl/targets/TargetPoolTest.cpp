// The shared pool of RGBA8 targets: holders of one size in one context share an
// entry, the last release deletes it, a new size moves the holder, and another
// context never receives a target it cannot use.
#include <gtest/gtest.h>

#include <string>

#include "gl/ContextIdentity.h"
#include "gl/TargetPool.h"
#include "host/EglContext.h"
#include "tests/support/GLTestContext.h"

namespace {

using vex::PoolHolder;
namespace TargetPool = vex::TargetPool;

class TargetPoolTest : public vextest::GLTest {
 protected:
  void SetUp() override {
    vextest::GLTest::SetUp();
    ASSERT_EQ(TargetPool::Size(), 0u) << "a previous test left pool entries behind";
  }
};

TEST_F(TargetPoolTest, HoldersOfOneSizeShareOneEntryUntilTheLastLetsGo) {
  PoolHolder a = nullptr;
  PoolHolder b = nullptr;
  ASSERT_TRUE(TargetPool::Acquire(a, 96, 54));
  ASSERT_TRUE(TargetPool::Acquire(b, 96, 54));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refCount, 2);
  EXPECT_EQ(TargetPool::Size(), 1u);
  EXPECT_EQ(a->target.Width(), 96u);
  EXPECT_EQ(a->target.Format(), static_cast<GLenum>(GL_RGBA8));
  const GLuint fbo = a->target.Framebuffer();

  TargetPool::Release(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b->refCount, 1);
  EXPECT_TRUE(glIsFramebuffer(fbo));

  TargetPool::Release(b);
  EXPECT_EQ(TargetPool::Size(), 0u);
  EXPECT_FALSE(glIsFramebuffer(fbo));
}

TEST_F(TargetPoolTest, AcquiringTheSameSizeAgainKeepsTheCount) {
  PoolHolder a = nullptr;
  ASSERT_TRUE(TargetPool::Acquire(a, 32, 32));
  PoolHolder first = a;
  ASSERT_TRUE(TargetPool::Acquire(a, 32, 32));
  EXPECT_EQ(a, first);
  EXPECT_EQ(a->refCount, 1);
  TargetPool::Release(a);
  EXPECT_EQ(TargetPool::Size(), 0u);
}

TEST_F(TargetPoolTest, ANewSizeMovesTheHolderAndFreesTheOldEntryWhenUnused) {
  PoolHolder a = nullptr;
  PoolHolder b = nullptr;
  ASSERT_TRUE(TargetPool::Acquire(a, 960, 540));
  ASSERT_TRUE(TargetPool::Acquire(b, 960, 540));
  PoolHolder big = a;

  // a moves to 640x360: the 960x540 entry stays for b.
  ASSERT_TRUE(TargetPool::Acquire(a, 640, 360));
  EXPECT_NE(a, big);
  EXPECT_EQ(a->width, 640);
  EXPECT_EQ(a->height, 360);
  EXPECT_EQ(big->refCount, 1);
  EXPECT_EQ(TargetPool::Size(), 2u);

  // b follows and joins a's entry; the 960x540 entry is gone.
  ASSERT_TRUE(TargetPool::Acquire(b, 640, 360));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refCount, 2);
  EXPECT_EQ(TargetPool::Size(), 1u);

  TargetPool::Release(a);
  TargetPool::Release(b);
  EXPECT_EQ(TargetPool::Size(), 0u);
}

TEST_F(TargetPoolTest, AFailedAcquireLeavesTheHolderEmptyAndThePoolUnchanged) {
  PoolHolder a = nullptr;
  ASSERT_TRUE(TargetPool::Acquire(a, 16, 16));
  for (auto size : {std::pair<int, int>{0, 16}, {16, -4}, {1 << 20, 16}}) {
    SCOPED_TRACE(testing::Message() << size.first << "x" << size.second);
    PoolHolder b = nullptr;
    EXPECT_FALSE(TargetPool::Acquire(b, size.first, size.second));
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(TargetPool::Size(), 1u);
  }
  // A holder that asks for an impossible size lets go of what it had.
  EXPECT_FALSE(TargetPool::Acquire(a, 0, 0));
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(TargetPool::Size(), 0u);
  TargetPool::Release(a);  // releasing an empty holder is harmless
}

TEST_F(TargetPoolTest, ReleaseKeepsTheOrderOfTheRemainingEntries) {
  PoolHolder h[3] = {nullptr, nullptr, nullptr};
  ASSERT_TRUE(TargetPool::Acquire(h[0], 16, 16));
  ASSERT_TRUE(TargetPool::Acquire(h[1], 24, 16));
  ASSERT_TRUE(TargetPool::Acquire(h[2], 32, 16));
  PoolHolder last = h[2];
  TargetPool::Release(h[1]);
  EXPECT_EQ(TargetPool::Size(), 2u);
  // The surviving entries are still the ones the holders point at, intact.
  EXPECT_EQ(h[2], last);
  EXPECT_EQ(h[2]->width, 32);
  EXPECT_TRUE(h[0]->target.Exists());
  EXPECT_TRUE(h[2]->target.Exists());
  TargetPool::Release(h[0]);
  TargetPool::Release(h[2]);
  EXPECT_EQ(TargetPool::Size(), 0u);
}

TEST_F(TargetPoolTest, EntriesAreKeyedByTheCurrentContext) {
  PoolHolder mine = nullptr;
  ASSERT_TRUE(TargetPool::Acquire(mine, 48, 27));

  vexhost::EglContext other;
  std::string error;
  ASSERT_TRUE(other.Create(&error)) << error;
  PoolHolder theirs = nullptr;
  ASSERT_TRUE(TargetPool::Acquire(theirs, 48, 27));
  EXPECT_NE(theirs, mine);
  EXPECT_EQ(theirs->context, ffglkit::CurrentContext().context);
  EXPECT_EQ(TargetPool::Size(), 2u);
  TargetPool::Release(theirs);
  other.Destroy();

  ASSERT_TRUE(vextest::EnsureGL());
  EXPECT_EQ(mine->context, ffglkit::CurrentContext().context);
  EXPECT_EQ(mine->refCount, 1);
  TargetPool::Release(mine);
  EXPECT_EQ(TargetPool::Size(), 0u);
}

}  // namespace
