#pragma once

#include "engine/scene/component.h"

namespace tw {

// One element of a PoolList: shows the item it is given.
template <class T>
class PoolElement : public Component {
 public:
  virtual void Init(const T& data, int idx) = 0;
};

}  // namespace tw
