#pragma once

#include <QSize>

namespace fenribbon
{

// The ribbon's geometry as one plain value; the facade keeps one copy and hands it to the bar.
struct RibbonMetrics {
    int topRowHeight = 0; // 0 or less means 32
    int tabBarHeight = 34;
    int categoryHeight = 88;
    int panelTitleHeight = 18;
    int panelSpacing = 8;
    QSize smallIconSize = QSize(22, 22);
    QSize largeIconSize = QSize(30, 30);
};

} // namespace fenribbon
