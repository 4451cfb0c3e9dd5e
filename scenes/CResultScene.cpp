/*
 * Scores the play that just ended once, in the constructor: it checks each of gAttack, gDefense
 * and gRecovery, and their sum, against the limits for the current mode, and saves a message for
 * each shortfall or one for success. Update then handles the keys, and Draw shows the outcome
 * picture with an optional advice panel.
 */
#include "scenes/CResultScene.h"

#include "frame/Assets.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "platform/Platform.h"

namespace {

struct Thresholds {
    int each;  // every score must reach this
    int total; // and so must their sum
};

// For example, normal mode with 9, 8, 7 passes each limit of 5, but the sum of 24 misses 25, so
// the play fails.
Thresholds ThresholdsFor(bool hard) { return hard ? Thresholds{10, 45} : Thresholds{5, 25}; }

// Index of the picture and track: 0 success, 1 failure.
int Outcome(bool success) { return success ? 0 : 1; }

} // namespace

CResultScene::CResultScene(ISceneChanger *changer)
    : CBaseScene(changer), mSuccess(false), mShowPanel(false), mMessages() {
    const Thresholds t = ThresholdsFor(gHardMode);
    const int total = gAttack + gDefense + gRecovery;
    // If the play fails, at least one shortfall message is added. If it succeeds, exactly one
    // message is added. So there are one to four lines.
    mSuccess = gAttack >= t.each && gDefense >= t.each && gRecovery >= t.each && total >= t.total;

    if (gAttack < t.each) {
        mMessages.emplace_back("攻撃が足りないみたい");
    }
    if (gDefense < t.each) {
        mMessages.emplace_back("防御が足りないみたい");
    }
    if (gRecovery < t.each) {
        mMessages.emplace_back("回復が足りないみたい");
    }
    if (total < t.total) {
        mMessages.emplace_back("総合力が足りないみたい");
    }
    if (mSuccess && gHardMode) {
        mMessages.emplace_back("とてもハードないい勇者になれました！");
    }
    if (mSuccess && !gHardMode) {
        mMessages.emplace_back("とてもいい勇者になれました！");
    }

    mShowPanel = false;
    StartSound(gBgmResult[Outcome(mSuccess)], kPlayOnce, 1);
}

void CResultScene::Update() {
    if (gKeyCount[kKeyEnter] == 1 || gKeyCount[kKeySpace] == 1) {
        mChanger->ChangeScene(SceneId::Menu);
    }
    if (gKeyCount[kKeyI] == 1) {
        mShowPanel = !mShowPanel;
    }
}

void CResultScene::Draw() {
    DrawImageAt(0, 0, gImgResult[Outcome(mSuccess)], 1);
    if (mShowPanel) {
        DrawPanel();
    }
}

void CResultScene::DrawPanel() {
    const int lines = static_cast<int>(mMessages.size());
    SelectBlend(1, 150);
    // Each message adds 30 px to the box's height, so four messages put its bottom edge at 260.
    DrawBoxArea(150, 50, 490, 140 + 30 * lines, PackColor(0, 0, 0), 1);
    SelectBlend(0, 0);

    DrawTextFormat(170, 70, PackColor(255, 255, 255), "攻撃:%d 防御:%d 回復:%d", gAttack, gDefense,
                   gRecovery);
    if (gHardMode) {
        DrawTextFormat(400, 70, PackColor(255, 0, 0), "HARD");
    }
    for (int i = 0; i < lines; ++i) {
        // A message is drawn as it stands, never read as a format.
        DrawTextFormat(170, 130 + 30 * i, PackColor(255, 255, 255), "%s",
                       mMessages[static_cast<std::size_t>(i)].c_str());
    }
}
