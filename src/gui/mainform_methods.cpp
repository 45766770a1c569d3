// The main window's Purity, Crystallinity and OIT buttons: the workflow checks, the
// platform asks the dialog, the workflow stores; a purity's van 't Hoff plot in its window.
#include <cmath>

#include "core/workflow/messages.h"
#include "core/workflow/methodquestions.h"
#include "gui/colours.h"
#include "gui/mainform.h"
#include "gui/platform.h"
#include "gui/vanthoffform.h"
#include "gui/widgets.h"

// Each button follows one sequence: the workflow says whether the step is allowed, the platform
// puts the question, and the converted answer goes to the workflow before render shows the
// outcome. A refused check renders too, while a cancelled dialog returns with nothing stored.
// Purity alone goes on to a plot window, made on first use and kept in vantHoffForm;
// renderWorkflow hides it once no purity result is left.
void TmainForm::createMethodButtons()
{
    // Below Lower and Upper Limit, right of the temperature range's edits.
    struct Made {
        // A reference to the form's own pointer, so the assignment in the loop sets Puritybutton
        // and its siblings themselves, not a copy in this table.
        TColorButton*& button;
        const char* name;
        const char* caption;
        int x, w;
        void (TmainForm::*handler)();
        const char* does;
    } made[] = {
        {Puritybutton, "Puritybutton", "Purity", 664, 96, &TmainForm::PuritybuttonClick,
         "Purity of the last area's melting by the van 't Hoff law (ASTM E928), with its plot"},
        {Crystallinitybutton, "Crystallinitybutton", "Crystallinity", 768, 104,
         &TmainForm::CrystallinitybuttonClick,
         "Degree of crystallinity from a melting area and a cold crystallisation (ISO 11357-3)"},
        {Oitbutton, "Oitbutton", "OIT", 880, 72, &TmainForm::OitbuttonClick,
         "Oxidation induction time on the time axis: the gas switch, then the exotherm between "
         "the two markers (ISO 11357-6)"},
    };
    for (Made& m : made) {
        m.button = new TColorButton(m.caption, kAqua, this);
        m.button->setObjectName(m.name);
        m.button->setToolTip(m.does);
        layout_.place(m.button, QRect(m.x, 760, m.w, 40));
        // Copied out of the entry because the lambda outlives the local table: a captured
        // reference to m would dangle once this method returns.
        const auto handler = m.handler;
        connect(m.button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    }
}

void TmainForm::PuritybuttonClick()
{
    if (!workflow.purityAllowed()) {
        render();
        return;
    }
    const std::optional<double> r0 = workflow.calibrationR0();
    MethodQuestion q = purityQuestion(r0);
    if (!platform.askMethod(this, q)) return;
    const PurityAnswer a = purityAnswer(q, r0);
    const bool stored = workflow.purityButton(a.molarMass, a.r0);
    render();
    // Without a stored purity there is nothing new to plot, and a plot window is neither made nor
    // raised.
    if (!stored) return;
    if (!vantHoffForm) {
        vantHoffForm = new TVantHoffForm(this);
        // Shown beside the chart without taking the keys: Ctrl+Z and the marker keys stay
        // with the main window.
        vantHoffForm->setAttribute(Qt::WA_ShowWithoutActivating);
        vantHoffForm->move(mapToGlobal(QPoint(40, 40)));
    }
    // Runs for each stored purity, so a window already open takes the new result.
    vantHoffForm->showPurity(workflow.purity());
    vantHoffForm->show();
}

void TmainForm::CrystallinitybuttonClick()
{
    if (!workflow.crystallinityAllowed()) {
        render();
        return;
    }
    MethodQuestion q = crystallinityQuestion(ev);
    if (!platform.askMethod(this, q)) return;
    const CrystallinityAnswer a = crystallinityAnswer(q, ev);
    workflow.crystallinityButton(a.melting, a.cold, a.reference, a.massFraction);
    render();
}

void TmainForm::OitbuttonClick()
{
    if (!workflow.oitAllowed()) {
        render();
        return;
    }
    MethodQuestion q = oitQuestion();
    if (!platform.askMethod(this, q)) return;
    const std::optional<double> at = oitAnswer(q);
    // The dialog was accepted but gave no switch time: the user is told and no result is stored.
    if (!at) {
        messageBox(msg::kOitNoSwitch);
        return;
    }
    workflow.oitButton(*at);
    render();
}
