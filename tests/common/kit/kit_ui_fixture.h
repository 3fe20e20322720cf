#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "common/kit/button_extensions.h"
#include "common/services/prefs_manager.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_fixture.h"
#include "support/temp_dir.h"

namespace tw::test {

// The UI fixture with a preferences folder of its own and a fresh button guard, for the
// kit's widgets and screens.
class KitUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    dataDir = MakeTempDir("tw-kit");
    SetDataDirectory(dataDir);
    PreferenceStore::Discard();
    PrefsManager::ClearCache();
    ButtonExtensions::ResetGuard();
    Frames(60);  // past any guard threshold
  }
  void TearDown() override {
    UiTest::TearDown();
    PreferenceStore::Discard();
    PrefsManager::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  // A pressable image at `position` (from the canvas centre).
  Button& MakeButton(const std::string& name, glm::vec2 position,
                     glm::vec2 size = glm::vec2(200.0f), Transform* parent = nullptr) {
    return Image(name, position, size, parent).Object().AddComponent<Button>();
  }

  std::filesystem::path dataDir;
};

}  // namespace tw::test
