/*
 * Checks that StoreReviewRecommender asks for a store review only once. FakeStore keeps the
 * callbacks instead of calling them, so a test decides when and how each step answers: first the
 * request, then the launch. The choice is stored in the preferences under IS_REVIEW_DONE and
 * outlasts a restart.
 */
#include "common/kit/store_review_recommender.h"

#include <memory>

#include "common/services_fixture.h"

namespace tw {
namespace {

class FakeStore : public StoreReviewService {
 public:
  void RequestReviewFlow(std::function<void(std::shared_ptr<ReviewInfo>)> done) override {
    ++requests;
    requestDone = std::move(done);
  }
  void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void()> done) override {
    ++launches;
    launchedWith = info;
    launchDone = std::move(done);
  }
  int requests = 0;
  int launches = 0;
  std::shared_ptr<ReviewInfo> launchedWith;
  std::function<void(std::shared_ptr<ReviewInfo>)> requestDone;
  std::function<void()> launchDone;
};

class StoreReviewRecommenderTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The recommender holds on to this pointer beyond a single test, so TearDown has to clear it
    // before store is destroyed.
    StoreReviewRecommender::SetService(&store);
  }
  void TearDown() override {
    StoreReviewRecommender::SetService(nullptr);
    ServicesTest::TearDown();
  }
  FakeStore store;
};

TEST_F(StoreReviewRecommenderTest, AsksOnceEvenAcrossRestarts) {
  StoreReviewRecommender::RequestReviewIfNotDone();
  EXPECT_EQ(store.requests, 1);
  // The flag is set as soon as the request goes out, before the store has answered.
  EXPECT_TRUE(PrefsManager::GetBool("IS_REVIEW_DONE", false));
  StoreReviewRecommender::RequestReviewIfNotDone();
  Restart();
  StoreReviewRecommender::RequestReviewIfNotDone();
  EXPECT_EQ(store.requests, 1);
}

TEST_F(StoreReviewRecommenderTest, ASuccessfulRequestLaunchesTheFlow) {
  StoreReviewRecommender::RequestReviewIfNotDone();
  auto info = std::make_shared<StoreReviewService::ReviewInfo>();
  store.requestDone(info);
  EXPECT_EQ(store.launches, 1);
  // Comparing the pointers shows that the very object from the request is passed on to the launch.
  EXPECT_EQ(store.launchedWith, info);
  store.launchDone();
  EXPECT_GT(StoreReviewRecommender::PendingCount(), 0);
  Frames(1);  // the launch's end is seen a frame later
  EXPECT_EQ(StoreReviewRecommender::PendingCount(), 0);
}

TEST_F(StoreReviewRecommenderTest, AFailedRequestShowsNothingAndIsNotRetried) {
  StoreReviewRecommender::RequestReviewIfNotDone();
  // A null info stands for failure. The flag was already stored with the request, so the next call
  // makes no second one.
  store.requestDone(nullptr);
  EXPECT_EQ(store.launches, 0);
  StoreReviewRecommender::RequestReviewIfNotDone();
  EXPECT_EQ(store.requests, 1);
}

TEST_F(StoreReviewRecommenderTest, WithoutAStoreOnlyTheChoiceIsStored) {
  StoreReviewRecommender::SetService(nullptr);
  StoreReviewRecommender::RequestReviewIfNotDone();
  EXPECT_EQ(store.requests, 0);
  EXPECT_TRUE(PrefsManager::GetBool("IS_REVIEW_DONE", false));
}

TEST_F(StoreReviewRecommenderTest, ALateAnswerToAnAbandonedRequestIsIgnored) {
  StoreReviewRecommender::RequestReviewIfNotDone();
  // Keeps the first request's callback, to be called only after the reset below.
  auto stale = store.requestDone;
  StoreReviewRecommender::SetService(&store);  // drops what was waiting
  stale(std::make_shared<StoreReviewService::ReviewInfo>());
  EXPECT_EQ(store.launches, 0);
}

}  // namespace
}  // namespace tw
