/*
 * Opens system libraries by name, looks functions up through typed pointers and checks the error
 * texts. Open comes before Find on an instance, while OpenOnce joins both by handing the opened
 * library to a look-up callback and remembering the outcome for later calls.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SharedLibraryTest, FindsAFunctionThatWorks) {
  SharedLibrary library;
  std::string error;
  ASSERT_TRUE(library.Open("libc.so.6", error)) << error;
  decltype(&std::strlen) length = nullptr;
  ASSERT_TRUE(library.Find("strlen", length, error)) << error;
  EXPECT_EQ(length("railshot"), 8u);
}

TEST(SharedLibraryTest, ErrorsNameTheLibraryAndTheFunction) {
  std::string error;
  SharedLibrary missing;
  EXPECT_FALSE(missing.Open("libno-such-library.so.7", error));
  EXPECT_NE(error.find("libno-such-library.so.7"), std::string::npos) << error;
  void (*function)() = nullptr;
  // The failed Open still leaves its name behind for this message.
  EXPECT_FALSE(missing.Find("no_such_function", function, error));
  EXPECT_NE(error.find("libno-such-library.so.7 is not loaded"), std::string::npos) << error;

  SharedLibrary c;
  ASSERT_TRUE(c.Open("libc.so.6", error)) << error;
  // Set to a real address first, to show that a failed Find clears the pointer.
  function = reinterpret_cast<void (*)()>(&std::abort);
  EXPECT_FALSE(c.Find("no_such_function", function, error));
  EXPECT_EQ(function, nullptr);
  EXPECT_EQ(error, "libc.so.6 has no no_such_function");
}

TEST(SharedLibraryTest, OpenOnceTriesOnceAndKeepsTheOutcome) {
  int looks = 0;
  decltype(&std::strlen) length = nullptr;
  const auto findLength = [&](const SharedLibrary& library, std::string& why) {
    ++looks;
    return library.Find("strlen", length, why);
  };
  for (int call = 0; call < 2; ++call) {
    // Success must also wipe an old error text.
    std::string error = "stale";
    EXPECT_TRUE(SharedLibrary::OpenOnce("libc.so.6", findLength, error));
    EXPECT_EQ(error, "");
  }
  EXPECT_EQ(looks, 1);
  ASSERT_NE(length, nullptr);

  // This callback would succeed if it ran, so the false below can only come from the failed
  // opening.
  const auto findNothing = [&](const SharedLibrary&, std::string&) { return ++looks > 0; };
  for (int call = 0; call < 2; ++call) {
    std::string error;
    EXPECT_FALSE(SharedLibrary::OpenOnce("libno-such-library.so.7", findNothing, error));
    EXPECT_NE(error.find("libno-such-library.so.7 cannot be loaded"), std::string::npos) << error;
  }
  EXPECT_EQ(looks, 1) << "a library that cannot be opened is not looked into";
}
