// tw_bake_art: bakes the game's pictures into PNG files under one folder, as the game reads
// them (engine/ui/baked_art.h): the interface's buttons, panel, icons, emblem and flags,
// painted on the CPU, and the tutorial cards, whose panels are the game's own scene
// rendered offscreen on small stages (tools/art/card_stages.json).
//
//   tw_bake_art --out DIR --cards tools/art/card_stages.json
//
// Needs a GL context: SDL_VIDEODRIVER=offscreen gives one without a display. Exit 0 when
// every file is written, 1 when something could not be made, 2 for a bad command line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ui_art.h"
#include "card_layout.h"
#include "engine/core/log.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/platform_backend.h"
#include "engine/ui/baked_art.h"
#include "game/flow/tutorial_art.h"
#include "platform/sdl/sdl_backend.h"
#include "stage_snapshot.h"
#include "stage_source.h"
#include "ui_painter.h"

namespace tw::art {
namespace {

using MoveKind = MoveToken::Kind;

// What a panel shows: its card's stage (G-2 of the card file for group G) after these moves, once
// the last turn has had `settleFrames` more frames.
struct Panel {
  std::vector<MoveToken> moves;
  int settleFrames = 90;
};

struct CardPanels {
  TutorialArt::Card card;
  std::vector<Panel> panels;
};

std::vector<CardPanels> CardTable() {
  const MoveToken xPlus{MoveKind::XPlus};
  const MoveToken xMinus{MoveKind::XMinus};
  const MoveToken zPlus{MoveKind::ZPlus};
  return {
      // Beside the blue block, then fused with it.
      {TutorialArt::Card::Basics, {{}, {{xPlus}}}},
      // The fused pair beside the cutter, then laid over it, cut, and the cube rolled away.
      {TutorialArt::Card::Cutter, {{{xPlus}}, {{xPlus, zPlus, xMinus}}}},
      // Beside the lift, then raised by it.
      {TutorialArt::Card::Lift, {{}, {{xPlus}}}},
      // Beside the spine, then caught on it: the cube bursts.
      {TutorialArt::Card::Spine, {{}, {{xPlus}, 8}}},
  };
}

// Rendered at twice the size and halved: the game draws without multisampling.
constexpr int OVERSAMPLE = 2;

Image Shrink(const Image& big, int factor) {
  Image out;
  out.width = big.width / factor;
  out.height = big.height / factor;
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int sy = 0; sy < factor; ++sy) {
          for (int sx = 0; sx < factor; ++sx) {
            sum += big.rgba[((static_cast<size_t>(y * factor + sy) * big.width) +
                             static_cast<size_t>(x * factor + sx)) *
                                4 +
                            static_cast<size_t>(c)];
          }
        }
        out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
            static_cast<uint8_t>((sum + factor * factor / 2) / (factor * factor));
      }
    }
  }
  return out;
}

bool Write(const std::filesystem::path& out, const std::string& file, const Image& image) {
  const std::filesystem::path path = out / file;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  return WritePng(path, image);  // logs a failure
}

bool BakeInterface(const std::filesystem::path& out) {
  bool ok = true;
  for (UiArt::Face face : UiArt::ALL_FACES) {
    for (bool pressed : {false, true}) {
      ok = Write(out, UiArt::ButtonFile(face, pressed), DrawButton(face, pressed)) && ok;
    }
  }
  for (UiArt::Icon icon : UiArt::ALL_ICONS)
    ok = Write(out, UiArt::IconFile(icon), DrawIcon(icon)) && ok;
  ok = Write(out, UiArt::PANEL_FILE, DrawPanel()) && ok;
  ok = Write(out, UiArt::LOGO_FILE, DrawLogo()) && ok;
  for (bool japanese : {true, false})
    ok = Write(out, UiArt::FlagFile(japanese), DrawFlag(japanese)) && ok;
  return ok;
}

bool BakeCards(const std::filesystem::path& out, const std::filesystem::path& cardsFile) {
  std::string error;
  const std::optional<solver::StageSource> source = solver::LoadStageSource(cardsFile, error);
  if (!source) {
    std::fprintf(stderr, "tw_bake_art: %s\n", error.c_str());
    return false;
  }
  // Every card has two panels; the window is one panel, oversampled.
  const glm::ivec2 panel = PanelSize(2);
  StageSnapshot snapshot;
  if (!snapshot.Open(panel * OVERSAMPLE, error)) {
    std::fprintf(stderr, "tw_bake_art: %s\n", error.c_str());
    return false;
  }
  bool ok = true;
  for (const CardPanels& card : CardTable()) {
    // Numbered G-2: stage G-1 shows the card being made, which would ask for its picture.
    const IdSet stage{TutorialArt::GroupOf(card.card), 2, 0};
    std::vector<Image> panels;
    for (const Panel& p : card.panels) {
      std::optional<Image> shot =
          snapshot.Take(source->catalogue, stage, p.moves, p.settleFrames, error);
      if (!shot || shot->width != panel.x * OVERSAMPLE || shot->height != panel.y * OVERSAMPLE) {
        std::fprintf(stderr, "tw_bake_art: %s card: %s\n", TutorialArt::NameOf(card.card),
                     shot ? "the window is not the size asked for" : error.c_str());
        ok = false;
        break;
      }
      panels.push_back(Shrink(*shot, OVERSAMPLE));
    }
    if (panels.size() != card.panels.size()) continue;
    ok = Write(out, TutorialArt::PictureFile(card.card), ComposeCard(panels)) && ok;
  }
  return ok;
}

int Run(const std::vector<std::string>& args) {
  std::filesystem::path out;
  std::filesystem::path cards;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool hasValue = i + 1 < args.size();
    if (args[i] == "--out" && hasValue) {
      out = args[++i];
    } else if (args[i] == "--cards" && hasValue) {
      cards = args[++i];
    } else {
      std::fprintf(stderr,
                   "tw_bake_art: unknown argument %s\nusage: tw_bake_art --out DIR --cards FILE\n",
                   args[i].c_str());
      return 2;
    }
  }
  if (out.empty() || cards.empty()) {
    std::fprintf(stderr, "usage: tw_bake_art --out DIR --cards FILE\n");
    return 2;
  }
  // The game scene reads the interface art baked here and keeps its preferences here,
  // never in the user's folder.
  BakedArt::SetDirectory(out);
  SetDataDirectory(out / "data");
  const bool interface = BakeInterface(out);
  const bool tutorial = BakeCards(out, cards);
  std::error_code ec;
  std::filesystem::remove_all(out / "data", ec);
  return interface && tutorial ? 0 : 1;
}

}  // namespace
}  // namespace tw::art

int main(int argc, char** argv) {
  tw::PlatformBackend::Install(&tw::SdlBackend());
  return tw::art::Run(std::vector<std::string>(argv + 1, argv + argc));
}
