#pragma once

#include <deque>
#include <functional>

#include "engine/scene/ref.h"

namespace tw {

class StageSelectItemView;
class StageSelectLinkView;
class RectTransform;
class Transform;

// Recycles the stage map's buttons and links: a view handed out is taken from the oldest
// inactive ones before a new one is built under the content.
class StageSelectViewFactory {
 public:
  using ItemTemplate = std::function<StageSelectItemView&(Transform& parent)>;
  using LinkTemplate = std::function<StageSelectLinkView&(Transform& parent)>;

  StageSelectViewFactory(ItemTemplate itemViewOrigin, LinkTemplate linkViewOrigin,
                         RectTransform* itemParent, RectTransform* linkParent);

  StageSelectItemView& CreateItemView();
  StageSelectLinkView& CreateLinkView();
  // Deactivates every view handed out, oldest first, for the next showing to reuse.
  void ClearAll();

  size_t ActiveItemCount() const { return activeItemViews.size(); }
  size_t InactiveItemCount() const { return inactiveItemViews.size(); }
  size_t ActiveLinkCount() const { return activeLinkViews.size(); }
  size_t InactiveLinkCount() const { return inactiveLinkViews.size(); }

 private:
  ItemTemplate itemViewOrigin;
  LinkTemplate linkViewOrigin;
  Ref<RectTransform> itemParent;
  Ref<RectTransform> linkParent;
  std::deque<Ref<StageSelectItemView>> activeItemViews;
  std::deque<Ref<StageSelectItemView>> inactiveItemViews;
  std::deque<Ref<StageSelectLinkView>> activeLinkViews;
  std::deque<Ref<StageSelectLinkView>> inactiveLinkViews;
};

}  // namespace tw
