#pragma once

#include <QSize>

// Fixed geometry of the ribbon that the metrics do not cover. Colours are not here: the ribbon is
// styled from outside through object names and palette roles.
namespace fenribbon
{

// Height the tabs need to show their lower edge (and the selected tab's underline) whole.
constexpr int kMinTabBarHeight = 34;
// Top-row height used when the metrics give none.
constexpr int kDefaultTopRowHeight = 32;
constexpr int kWindowButtonWidth = 36;
constexpr int kQuickAccessRowHeight = 32;
constexpr QSize kProductLogoSize(28, 28);
constexpr QSize kProductLogoButtonSize(32, 30);
constexpr QSize kQuickAccessIconSize(14, 14);
constexpr QSize kCustomizeButtonSize(26, 24);
constexpr QSize kCollapseButtonSize(28, 24);
constexpr QSize kOverflowButtonSize(28, 31);
constexpr QSize kTopRowSeparatorSize(1, 26);
// Embedded widgets are raised to at least this size so they line up with a panel row.
constexpr QSize kMinEmbeddedWidgetSize(120, 31);
// Extra width of a tab beyond its text.
constexpr int kTabTextPadding = 42;
// Horizontal margins a page and a panel keep around their content (6 on each side).
constexpr int kPageSideMargins = 12;
constexpr int kPanelSideMargins = 12;
// Narrowest tool button or check item.
constexpr int kMinButtonWidth = 50;
// Height of the split-menu strip at the bottom of a large button.
constexpr int kMenuZoneHeight = 13;

} // namespace fenribbon
