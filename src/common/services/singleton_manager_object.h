#pragma once

#include "common/services/singleton_component.h"

namespace tw {

// The one persistent object: the services attached to it (or below it) survive every
// scene change with it.
class SingletonManagerObject : public SingletonComponent<SingletonManagerObject> {};

}  // namespace tw
