/*
 * Places a price label and its icon from a table row picked by the length of the text, with small
 * helpers that flatten, show or measure the label.
 */
#include "construction/price_label_layout.h"

#include "platform/scene/game_object.h"

namespace game {

void layOutPriceLabel(eng::TextLabel3D& label, std::span<const PriceLabelRow> rows, float depth) {
  const size_t length = label.text.size();
  // An empty text, or one longer than the table, leaves position and scale untouched; the three
  // characters of "250" take rows[2].
  if (length == 0 || length > rows.size()) return;
  const PriceLabelRow& row = rows[length - 1];
  eng::GameObject& o = label.object();
  o.setLocalPosition(eng::Vec3(row.labelX, 0, depth));
  o.setLocalScale(eng::Vec3(row.scale));
  if (eng::GameObject* icon = o.child(0)) icon->setLocalPosition(eng::Vec3(row.iconX, 0, 0));
}

void flattenPriceLabel(eng::TextLabel3D& label) {
  eng::GameObject& o = label.object();
  const eng::Vec3 p = o.localPosition();
  o.setLocalPosition(eng::Vec3(p.x, p.y, 0));
}

void setLabelShown(eng::TextLabel3D* label, bool shown) {
  if (label) label->object().setActive(shown);
}

float labelDepth(const eng::TextLabel3D& label) { return label.object().localPosition().z; }

}  // namespace game
