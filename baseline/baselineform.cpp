// Placeholder until the baseline chooser lands.
#include "baseline/baselineform.h"
#include "app/mainform.h"
Tbaseline::Tbaseline(TmainForm& main) : QWidget(nullptr, Qt::Window), main_(main) {}
