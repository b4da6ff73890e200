#include "foundation/dialogstyle.h"

QString dialogStyleSheet()
{
    return QStringLiteral(
        "QDoubleSpinBox, QSpinBox { padding-right: 30px; min-width: 110px; }\n"
        "QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, QDoubleSpinBox::down-button "
        "{ width: 19px; }\n"
        "QSpinBox::up-arrow, QSpinBox::down-arrow, QDoubleSpinBox::up-arrow, QDoubleSpinBox::down-arrow "
        "{ width: 14px; height: 10px; }\n"
        "QLabel { background-color: transparent; }\n"
        "QComboBox::drop-down { width: 18px; border-left: 1px solid #aaaaaa; }\n"
        // The arrow in the text colour of the palette in use, visible in both themes.
        "QComboBox::down-arrow { image: none; width: 0px; height: 0px; border-left: 4px solid transparent; "
        "border-right: 4px solid transparent; border-top: 5px solid palette(text); }\n");
}
