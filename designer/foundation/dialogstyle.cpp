/*
 * Builds the shared dialog style block from a constant text with one slot, which takes the combo
 * arrow's path.
 */
#include "foundation/dialogstyle.h"

#include "foundation/designerpalette.h"

QString dialogStyleSheet()
{
    // The path is read at each call, so a block set earlier keeps its arrow until the caller sets
    // a new one.
    return QStringLiteral(
        "QDoubleSpinBox, QSpinBox { padding-right: 30px; min-width: 110px; }\n"
        "QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, QDoubleSpinBox::down-button "
        "{ width: 19px; }\n"
        "QSpinBox::up-arrow, QSpinBox::down-arrow, QDoubleSpinBox::up-arrow, QDoubleSpinBox::down-arrow "
        "{ width: 14px; height: 10px; }\n"
        "QLabel { background-color: transparent; }\n"
        "QComboBox::drop-down { width: 18px; border-left: 1px solid #aaaaaa; }\n"
        "QComboBox::down-arrow { image: url(%1); width: 10px; height: 10px; }\n")
        .arg(DesignerPalette::instance()->comboArrowImage());
}
