// Who owns what in a call, and the order in which the application takes its parts
// apart: every part outlives what still uses it. Run under the address and leak
// sanitizers, a part freed too early or not at all fails the build's tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppStandIns.h"
#include "host/HostInterface.h"

namespace {

using namespace app_test;

class OwnershipTest : public ::testing::Test {
 protected:
  // The events logged while the application was destroyed.
  static CEventLog Destroy(CCall& call) {
    const size_t before = call.log.size();
    call.application.reset();
    return CEventLog(call.log.begin() + static_cast<ptrdiff_t>(before), call.log.end());
  }

  CTestPlatform mPlatform;
  CPlatformScope mPlatformScope{&mPlatform};
};

// The window goes while the noise filter (whose handlers its views are) still exists;
// the filter goes before the provider whose tiles its entries name and before the
// product, which keeps the noise profile the filter reads; the allocator goes last.
TEST_F(OwnershipTest, TheApplicationTakesItsPartsApartInOrder) {
  for (bool withWindow : {true, false}) {
    SCOPED_TRACE(withWindow ? "after a run with the window" : "after a silent run");
    CCallScript script;
    script.playInfo = withWindow ? gm::host::kPlayDialogRequired : gm::host::kPlayDialogNone;
    CCall call(script);
    call.Initialize();
    ASSERT_TRUE(call.application->Run());
    CEventLog expected = {"filter cleared", "dialog deleted",  "filter cleared", "filter deleted",
                          "provider deleted", "product deleted", "allocator deleted"};
    if (!withWindow) expected.erase(expected.begin() + 1);
    EXPECT_EQ(Destroy(call), expected);
  }
}

TEST_F(OwnershipTest, AnAboutCallOwnsNoImageAndKeepsNoAboutBox) {
  CCall call;
  call.Initialize(EApplicationCall::kAbout);
  call.application->ShowMainAbout();
  // The about box went when it closed; it was never the application's.
  EXPECT_EQ(Destroy(call), (CEventLog{"filter cleared", "filter cleared", "filter deleted",
                                      "product deleted", "allocator deleted"}));
}

// A call cut short by the host, at any step, frees everything it made.
TEST_F(OwnershipTest, ACallEndedByTheHostFreesWhatItMade) {
  for (int32_t failLoad : {1, 4, 7, 10}) {
    SCOPED_TRACE(failLoad);
    CCallScript script;
    script.playInfo = gm::host::kPlayDialogNone;
    script.failLoad = failLoad;
    script.loadAnswer = EHostAnswer::kError;
    CCall call(script);
    call.Initialize();
    EXPECT_FALSE(call.application->Run());
    const CEventLog destroyed = Destroy(call);
    EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), "filter deleted"), 1);
    EXPECT_EQ(destroyed.back(), "allocator deleted");
  }
}

TEST_F(OwnershipTest, TheProductKeepsTheNoiseProfileOfItsFilter) {
  CCall call;
  EXPECT_EQ(call.log.size(), 0u);
  call.Initialize();
  CStandInProduct& product = call.Product();
  ASSERT_NE(product.GetNoiseProfile(), nullptr);
  // Made zeroed: nothing measured by the stand-in profiler.
  EXPECT_EQ(product.GetNoiseProfile()->levelCount, 0);
  EXPECT_EQ(product.GetApplication(), call.application.get());
  EXPECT_EQ(call.application->GetPreferences().GetApplication(), call.application.get());
  EXPECT_EQ(call.application->GetSession().GetHistory().GetApplication(), call.application.get());
  EXPECT_EQ(call.application->GetSession().GetApplication(), call.application.get());
}

}  // namespace
