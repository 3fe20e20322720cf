/*
 * Pools the stage map's buttons and links in two pairs of queues, active and inactive. Creating a
 * view takes one from the inactive queue or builds it under the parent, then records it as active;
 * ClearAll switches the active ones off and queues them for reuse. The queues hold Refs, so a view
 * destroyed in the meantime is dropped, not handed out again.
 */
#include "select/stage_select_view_factory.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "select/stage_select_item_view.h"
#include "select/stage_select_link_view.h"

namespace tw {

namespace {

// The oldest inactive view still alive, else a new one from the template.
template <class TView, class TTemplate>
TView& Take(std::deque<Ref<TView>>& inactive, std::deque<Ref<TView>>& active,
            const TTemplate& origin, RectTransform* parent) {
  TView* view = nullptr;
  // Each pass pops one entry, dead or alive, so dead Refs leave the queue here and the loop ends.
  while (!view && !inactive.empty()) {
    view = inactive.front().Get();
    inactive.pop_front();
  }
  if (!view) view = &origin(parent->GetTransform());
  active.push_back(view);
  view->Object().SetActive(true);
  return *view;
}

template <class TView>
void Release(std::deque<Ref<TView>>& active, std::deque<Ref<TView>>& inactive) {
  while (!active.empty()) {
    if (TView* view = active.front().Get()) {
      // Joining at the back while Take pops at the front keeps the order: views handed out as A,
      // B, C are queued again as A, B, C.
      view->Object().SetActive(false);
      inactive.push_back(view);
    }
    active.pop_front();
  }
}

}  // namespace

StageSelectViewFactory::StageSelectViewFactory(ItemTemplate itemViewOrigin,
                                               LinkTemplate linkViewOrigin,
                                               RectTransform* itemParent, RectTransform* linkParent)
    : itemViewOrigin(std::move(itemViewOrigin)),
      linkViewOrigin(std::move(linkViewOrigin)),
      itemParent(itemParent),
      linkParent(linkParent) {}

StageSelectItemView& StageSelectViewFactory::CreateItemView() {
  return Take(inactiveItemViews, activeItemViews, itemViewOrigin, itemParent.Get());
}

StageSelectLinkView& StageSelectViewFactory::CreateLinkView() {
  return Take(inactiveLinkViews, activeLinkViews, linkViewOrigin, linkParent.Get());
}

void StageSelectViewFactory::ClearAll() {
  Release(activeItemViews, inactiveItemViews);
  Release(activeLinkViews, inactiveLinkViews);
}

}  // namespace tw
