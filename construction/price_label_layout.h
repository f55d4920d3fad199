#pragma once
#include <span>
#include <string>

#include "platform/ui/text_label_3d.h"

namespace game {

// Where a price label and its currency icon (the label's child 0) go for a text of a
// given length: row k is for k + 1 characters; longer texts keep the layout they had.
struct PriceLabelRow {
  float labelX;
  float iconX;
  float scale;
};

// Lays the label out by the length of its text at (row x, 0, depth), its icon at (icon x, 0, 0).
void layOutPriceLabel(eng::TextLabel3D& label, std::span<const PriceLabelRow> rows, float depth);
// The label's object moved to depth 0, keeping its x and y.
void flattenPriceLabel(eng::TextLabel3D& label);
void setLabelShown(eng::TextLabel3D* label, bool shown);
float labelDepth(const eng::TextLabel3D& label);

}  // namespace game
