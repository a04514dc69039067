// The main window's saved games: the browser and the comment editor, saving
// with its listing, the autosave of shown tricks, and opening a saved game.
#include "MainFrame.h"

#include "ChatDialog.h"
#include "JassInterface.h"
#include "JassGLCanvas.h"
#include "JassResources.h"
#include "OpenDialog.h"
#include "TextProvider.h"

#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>

// Runs before the other functions here are used: they call showError and both dialogs without a
// check. The frame is the dialogs' parent and destroys them with itself, so nothing here deletes
// them.
void MainFrame::initSavedGames() {
    showError = [](const wxString& text) { wxMessageBox(text, "Error", wxOK | wxCENTRE, nullptr); };
    mGame.mMakeSavePath = [](int gameType) {
        return JassResources::getInstance().makeSaveFileName(gameType).utf8_string();
    };
    mOpenDialog = new OpenDialog(this);
    mChatDialog = new ChatDialog(this);
}

void MainFrame::reportSaveError() {
    if (mGame.mSaveError.empty()) return;
    std::fprintf(stderr, "%s: %s\n", mGame.mSavePath.c_str(), mGame.mSaveError.c_str());
    // Once per game in a box; standard error every time.
    if (mSaveErrorShownFor == mGame.mSavePath) return;
    // The path is noted before the box opens, since a modal box keeps handling events and another
    // failed save to the same path must not open a second box.
    mSaveErrorShownFor = mGame.mSavePath;
    showError(TextProvider::getInstance().format(
        "SAVE_FAILED", {wxString::FromUTF8(mGame.mSavePath), wxString::FromUTF8(mGame.mSaveError)}));
}

bool MainFrame::saveGame() {
    if (!mGame.saveGame()) {
        reportSaveError();
        return false;
    }
    const wxString path = wxString::FromUTF8(mGame.mSavePath);
    std::string title;
    mGame.gameTitle(title);
    // Without a comment of the user's own the game is listed under its generated title.
    const wxString comment = mGameComment.empty() ? wxString::FromUTF8(title) : mGameComment;
    mOpenDialog->addGame(mGame.mGameType, path, comment);
    return true;
}

void MainFrame::autoSave() {
    if (!inGame() || !mGame.mInterface || !mGame.mTableManager) return;
    if (!mShownTricks.advanced(mGame.mInterface->shownGame())) return;
    // Written, not listed: the browser lists a game when it is left or ends.
    if (!mGame.saveGame()) reportSaveError();
}

void MainFrame::openGame() {
    if (mOpenDialog->ShowModal() != wxID_OK) return;
    SetFocus();
    wxString path;
    if (!mOpenDialog->getSelectedPath(path) || path.empty()) return;
    // The idle input takes the canvas before the load, so no click reaches the old view while the
    // game changes. Each way out below hands the canvas to a view again, or leaves it idle when
    // there is none.
    mCanvas->setInterface(&mIdleInput);
    HumanSeat* seat = mGame.loadGame(path.utf8_string());
    if (seat == nullptr || mView == nullptr || mView->mShownGame == nullptr) {
        if (seat == nullptr)
            showError("Cannot read file\n" + wxString::FromUTF8(mGame.mLoadError));
        if (mView == nullptr) mCanvas->setInterface(&mIdleInput);
        else mCanvas->setInterface(mView->canvasClient());
        return;
    }
    const int type = mGame.mGameType;
    // The comment and the trick watch still belong to the previous game; left as they are, the old
    // comment would be listed with this one.
    mGameComment.clear();
    mShownTricks.restart();
    buildGameScene(type);
    mComparisonGame.reset();
    mRenderer.setGameType(type);
    mCanvas->setInterface(mView->canvasClient());
    GamePosition end;
    // The game opens at its last position, and the same position is kept as the viewed one, so
    // navigation steps back from the end.
    end.setToEnd(mView->mShownGame);
    mView->onNewGame();
    mView->showGamePosition(false, mView->mShownGame, end, "");
    mCanvas->render();
    // The comparison game is played anew from the loaded game's type and start seed, after the old
    // one was dropped above.
    mComparisonGame = mGame.simulateGame(type, mGame.mStartSeed);
    mLiveEnd.round = mLiveEnd.trick = mLiveEnd.card = 0;
    mViewedPosition = end;
    mRatedRounds = 0;
    // Review: other hands may be looked at, the hands laid out again; no rating, no sound.
    mView->setPlayMode(false, true);
    mRatingValid = false;
    mCanvas->resetIdle();
}

void MainFrame::editComment(const wxString& preset) {
    mChatDialog->mText->SetValue(preset);
    mChatDialog->mText->SetInsertionPointEnd();
    if (mChatDialog->ShowModal() == wxID_OK) {
        const wxString text = mChatDialog->mText->GetValue();
        const int choice = mChatDialog->mCommentType->GetSelection();
        if (choice == 0 && mView != nullptr && mView->mShownGame != nullptr) {
            mView->showPlayerText(-1, text);
            // A viewed position may lie before the first trick, with a negative index. It is
            // raised to 0: round 2, trick -1 stores the comment under round 2, trick 0.
            mGame.setComment(std::max(0, mViewedPosition.round), std::max(0, mViewedPosition.trick),
                             text.utf8_string());
        } else if (choice == 1) {
            // An empty text is kept too and makes saveGame fall back to the title, but it does not
            // overwrite a comment already listed.
            mGameComment = text;
            // A game already listed takes the typed comment at once.
            if (inGame() && !mGame.mSavePath.empty() && !text.empty())
                mOpenDialog->setListedComment(mGame.mGameType, wxString::FromUTF8(mGame.mSavePath), text);
        }
    }
    SetFocus();
}
