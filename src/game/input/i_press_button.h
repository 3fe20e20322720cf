#pragma once

namespace tw {

// An on-screen button whose held state the mobile listener reads.
class IPressButton {
 public:
  virtual ~IPressButton() = default;
  virtual bool IsPressing() const = 0;
};

}  // namespace tw
