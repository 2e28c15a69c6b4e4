// The kit's diagnostics channel without GL: every message on the standard error
// stream, and through the host's log callback once the host has given one.
#include <gtest/gtest.h>

#include <string>

#include "gl/Log.h"
#include "tests/kit/LogRecorder.h"

namespace {

using kittest::LogRecorder;

struct Sent {
  const char* message;
  const char* toStream;  // what standard error shows
  const char* toHost;    // what the host's callback receives
};

TEST(LogChannel, SendsEachMessageToTheStreamAndToTheHost) {
  const Sent cases[] = {
      {"one line", "one line\n", "one line"},
      {"ends with its newline\n", "ends with its newline\n", "ends with its newline"},
      {"two\nlines", "two\nlines\n", "two\nlines"},
  };
  for (const Sent& c : cases) {
    LogRecorder host;
    testing::internal::CaptureStderr();
    ffglkit::Log(c.message);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.toStream) << c.message;
    ASSERT_EQ(host.messages().size(), 1u) << c.message;
    EXPECT_EQ(host.messages()[0], c.toHost);
  }
}

TEST(LogChannel, WithoutACallbackOnlyTheStreamHearsIt) {
  {
    LogRecorder host;
    ffglkit::SetLogCallback(nullptr);  // the host takes its callback back
    testing::internal::CaptureStderr();
    ffglkit::Log("nobody listening");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "nobody listening\n");
    EXPECT_TRUE(host.messages().empty());
  }
  testing::internal::CaptureStderr();
  ffglkit::Log("still fine");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "still fine\n");
}

// A host's log holds every plugin's messages: a failure says whose it is (the
// name the plugin registered with; the kit's fixture here).
TEST(LogChannel, AFailureCarriesThePluginsName) {
  LogRecorder host;
  testing::internal::CaptureStderr();
  ffglkit::LogFailure("something broke");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Kit Fixture Long Name: something broke\n");
  ASSERT_EQ(host.messages().size(), 1u);
  EXPECT_EQ(host.messages()[0], "Kit Fixture Long Name: something broke");
}

}  // namespace
