#pragma once

#include <string>

#include "engine/reactive/subject.h"

namespace tw {

// Which screen view is on show: every view says when it starts to show and when it starts
// to hide, so scripted runs and tests can follow the screens from outside.
class ViewEvents {
 public:
  struct Change {
    std::string name;
    bool shown = false;
  };

  ViewEvents() = delete;

  static void Shown(const std::string& name) { Publish(name, true); }
  static void Hidden(const std::string& name) { Publish(name, false); }
  static Observable<Change> OnChange();

 private:
  static void Publish(const std::string& name, bool shown);
};

}  // namespace tw
