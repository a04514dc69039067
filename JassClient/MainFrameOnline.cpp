// The main window's online play: the lobby, the links' settings and a joined
// table that is gone.
#include "MainFrame.h"

#include <wx/msgdlg.h>

#include "CommSettings.h"
#include "JassResources.h"
#include "OnlineDialog.h"
#include "TextProvider.h"

void MainFrame::initOnline() {
    CommSettings::setResourceFolder(JassResources::getInstance().getResourceFolder().utf8_string());
    runLobby = [this](OnlineTableChoice& choice) { return showLobby(choice); };
    showMessage = [this](const wxString& text, const wxString& caption) {
        wxMessageBox(text, caption, wxOK | wxCENTRE, this);
    };
}

std::string MainFrame::rulesText(int gameType) const {
    const TextProvider& texts = TextProvider::getInstance();
    const auto line = [&texts](const char* key, int value) {
        return texts.format(key, {value}, 1023).utf8_string();
    };
    switch (gameType) {
    case gtSchieber:
        return mGame.mSchieberRules.winPoints > 0
                   ? line("RULES_SCHIEBER_POINTS", mGame.mSchieberRules.winPoints)
                   : line("RULES_SCHIEBER_ROUNDS", mGame.mSchieberRules.numRounds);
    case gtDifferenzler:
        return line(mGame.mDiffRules.openCalls ? "RULES_DIFFERENZLER_OPEN" : "RULES_DIFFERENZLER_HIDDEN",
                    mGame.mDiffRules.numRounds);
    case gtCoiffeur:
        return texts.getText(mGame.mCoiffeurRules.gameType == jsGameTypeCoiffeur8 ? "RULES_COIFFEUR_8"
                                                                                  : "RULES_COIFFEUR_10")
            .utf8_string();
    case gtMolotow:
        return line("RULES_MOLOTOW", mGame.mMoRules.numRounds);
    default:
        return {};
    }
}

bool MainFrame::showLobby(OnlineTableChoice& choice) {
    // A second call while the lobby is shown (a double click queues two) does nothing.
    if (mOnlineDialog != nullptr && mOnlineDialog->IsModal()) return false;
    // A fresh lobby for each visit takes the current name and portraits; the
    // one of a running online game stays, its links ask it their questions.
    if (mOnlineDialog != nullptr && mGame.isOnline()) return false;
    if (mOnlineDialog != nullptr) mOnlineDialog->Destroy();
    CommSettings& settings = CommSettings::get();
    mOnlineDialog = new OnlineDialog(this, settings, [this](int type) { return rulesText(type); });
    mOnlineDialog->updateTexts();
    mGame.setOnline(mOnlineDialog, [&settings] { return LinkSetup::fromSettings(settings); });
    const bool ok = mOnlineDialog->ShowModal() == wxID_OK;
    SetFocus();
    if (!ok) return false;
    const OnlineLobby& lobby = mOnlineDialog->lobby();
    choice.gameType = lobby.gameType;
    choice.tableNr = lobby.tableNr;
    choice.seat = lobby.mySeat;
    choice.hosting = lobby.creating;
    for (int s = 0; s < 4; ++s) {
        choice.remote[s] = s > 0 && lobby.creating && lobby.seat(s).remote;
        choice.names[s] = lobby.seat(s).name;
    }
    return choice.tableNr >= 0 && (choice.hosting || choice.seat >= 0);
}

void MainFrame::onTableDeleted() {
    const TextProvider& texts = TextProvider::getInstance();
    showMessage(texts.getText("TABLE_DELETED"), texts.getText("ONLINE_GAME"));
    leaveGame();
}
