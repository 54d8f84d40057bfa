// The frame's own handlers: the three toolbar toggles, the About action and the main menu's
// change handler, which brings the menu and the toggles back in line with the program's state.

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include "shell/aboutb.h"
#include "shell/tfred.h"

void Tfred::APanel1Execute() {
    APanel1->setChecked(!APanel1->isChecked());
    ToolBar1->setVisible(APanel1->isChecked());
}

void Tfred::APanel2Execute() {
    APanel2->setChecked(!APanel2->isChecked());
    ToolBar2->setVisible(APanel2->isChecked());
}

// "Panel tools" shows and hides the level options, not the drawing tools.
void Tfred::APanel3Execute() {
    APanel3->setChecked(!APanel3->isChecked());
    ToolBar3->setVisible(APanel3->isChecked());
}

void Tfred::AAboutExecute() { ShowAboutBox(); }

// Runs after every real change of the main menu. Its own enable steps change the menu again,
// which runs it once more from within; that nested run finds nothing left to change.
void Tfred::MainMenu1Change() {
    clear_curimage();
    clear_tool();
    DXTimerTimer(0);  // one frame, even while the frame timer is off
    APanel1->setChecked(!ToolBar1->isHidden());
    APanel2->setChecked(!ToolBar2->isHidden());
    APanel3->setChecked(!ToolBar3->isHidden());
    N3->setEnabled(coll.collection_modified);
    ReopenItem->setEnabled(reopen_items.size() >= 2);
}
