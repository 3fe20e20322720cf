#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class ButtonFiller;
class Text;

// Asks before an address is opened in the system browser. Its yes button (a fill button)
// opens the address it was given; only an address OutwardLink allows is ever opened.
class LinkConfirmView : public Component {
 public:
  // `address` shows where the link goes; `shippedDir` is the folder of the shipped pages.
  LinkConfirmView(ButtonFiller* yesButton, Text* address, std::filesystem::path shippedDir);

  // Runs on yes, before the address is opened (the owner moves its views on).
  std::function<void()> OnYesAction;

  void SetLink(std::string targetLink);
  const std::string& Link() const { return link; }
  // Opens the link when it may be opened; an empty one opens nothing.
  void OpenLink();

 protected:
  void Awake() override;

 private:
  Ref<ButtonFiller> yesButton;
  Ref<Text> address;
  std::filesystem::path shippedDir;
  std::string link;
};

}  // namespace tw
