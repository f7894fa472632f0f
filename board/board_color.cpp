// Palette lookup and the derived faded colour.
#include "board/board_color.h"

namespace zorvane {

void RefreshElementColor(ElementColorObject& entry) {
  // A material already present is recoloured in place, so everything sharing it shows the new
  // colour.
  if (!entry.Material) entry.Material = std::make_shared<Material>();
  entry.Material->color = entry.DefaultColor;
  Hsv hsv = RgbToHsv(entry.DefaultColor);
  hsv.v *= 0.5f;
  entry.FadedColor = HsvToRgb(hsv);
}

ElementColorObject MakeElementColorObject(ElementColor color, const Color& defaultColor) {
  ElementColorObject e;
  e.ElementColor = color;
  e.DefaultColor = defaultColor;
  e.Material = std::make_shared<Material>(Material{std::string(ElementColorName(color)), defaultColor});
  RefreshElementColor(e);
  return e;
}

void BoardColorObject::Init() {
  // Clearing first lets Init run again after Elements changes; until then, added or reordered
  // entries are not looked up correctly.
  colorDict.fill(-1);
  for (size_t k = 0; k < Elements.size(); ++k) {
    const auto i = static_cast<int>(Elements[k].ElementColor);
    if (i >= 0 && i < ELEMENT_COLOR_COUNT) colorDict[static_cast<size_t>(i)] = static_cast<int>(k);
  }
}

bool BoardColorObject::Has(ElementColor key) const {
  const auto i = static_cast<int>(key);
  if (i < 0 || i >= ELEMENT_COLOR_COUNT) return false;
  const int k = colorDict[static_cast<size_t>(i)];
  // The -1 test comes first because the cast would turn it into a huge index; the size test
  // catches a palette shortened since Init.
  return k >= 0 && static_cast<size_t>(k) < Elements.size();
}

const ElementColorObject& BoardColorObject::operator[](ElementColor key) const {
  // Static, so the returned reference stays valid; its grey of 0.5 fades to 0.25, and its Color1
  // does not reflect the key asked for.
  static const ElementColorObject missing = MakeElementColorObject(ElementColor::Color1, {0.5f, 0.5f, 0.5f, 1});
  return Has(key) ? Elements[static_cast<size_t>(colorDict[static_cast<size_t>(static_cast<int>(key))])] : missing;
}

}  // namespace zorvane
