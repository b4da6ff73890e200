#pragma once

class QWidget;

// Shows or hides every widget of the box's layout, leaving the box itself as it is (the folded
// "advanced" boxes keep their title visible).
void setBoxContentsVisible(QWidget *box, bool visible);
