#pragma once

class QAbstractScrollArea;

// A scroll area lays its children out again (on a queued call) after every range change of either
// bar, and that raises both bars, which repaints them although nothing moved. Once this is called,
// the area does so only when a bar has to appear or go. Call it after the area's bars are set.
void layOutScrollBarsOnlyWhenShownChanges(QAbstractScrollArea *area);
