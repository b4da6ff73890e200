/*
 * Switches the visibility of the widgets directly in a box's layout; nested layouts and spacers
 * are passed over.
 */
#include "docks/boxcontents.h"

#include <QLayout>
#include <QWidget>

void setBoxContentsVisible(QWidget *box, bool visible)
{
    QLayout *layout = box ? box->layout() : nullptr;
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *w = layout->itemAt(i)->widget())
            w->setVisible(visible);
}
