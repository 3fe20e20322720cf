#pragma once

namespace tw {

// A manager whose clip table can be replaced at run time.
template <class TDatabase>
class IClipDatabaseSetter {
 public:
  virtual ~IClipDatabaseSetter() = default;
  virtual void SetDatabase(TDatabase database) = 0;
};

}  // namespace tw
