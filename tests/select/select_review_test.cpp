#include <gtest/gtest.h>

#include "common/kit/store_review_recommender.h"
#include "common/services/prefs_manager.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "select_fixture.h"

namespace tw {
namespace {

class CountingStore : public StoreReviewService {
 public:
  void RequestReviewFlow(std::function<void(std::shared_ptr<ReviewInfo>)> done) override {
    ++requests;
    // Answers at once, within the call, and with no review info.
    done(nullptr);
  }
  void LaunchReviewFlow(std::shared_ptr<ReviewInfo>, std::function<void()> done) override {
    done();
  }
  int requests = 0;
};

using SelectReviewTest = test::SelectTest;

TEST_F(SelectReviewTest, TheStoreReviewIsAskedForOnceThreeStagesOfGroupTwoAreCleared) {
  CountingStore store;
  // The service is a bare pointer to a local, so it is taken out again before the test ends.
  StoreReviewRecommender::SetService(&store);
  struct Case {
    const char* name;
    std::vector<IdSet> cleared;
    int requests;
  };
  const Case cases[] = {
      {.name = "other groups only",
       .cleared = {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {3, 1, 0}},
       .requests = 0},
      {.name = "two of group 2", .cleared = {{2, 1, 0}, {2, 2, 0}}, .requests = 0},
      {.name = "three of group 2", .cleared = {{2, 1, 0}, {2, 2, 0}, {2, 2, 1}}, .requests = 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearedStageIdList::Clear();
    // That a review was asked for is kept in the preferences, so each row must start without it.
    PrefsManager::DeleteBool(StoreReviewRecommender::PREF_KEY_IS_REVIEW_DONE);
    store.requests = 0;
    for (IdSet id : c.cleared) ClearedStageIdList::Add(id);
    // Every start checks; the request is made once.
    for (int start = 0; start < 3; ++start) {
      Open(SelectScene::Argument{});
      Frames(2);
    }
    EXPECT_EQ(store.requests, c.requests);
  }
  StoreReviewRecommender::SetService(nullptr);
}

}  // namespace
}  // namespace tw
