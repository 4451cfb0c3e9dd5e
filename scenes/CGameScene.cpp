#include "scenes/CGameScene.h"

#include "frame/Assets.h"
#include "frame/Input.h"
#include "frame/Scores.h"
#include "platform/Platform.h"

#include <cstdlib>

namespace {

constexpr double kHeroStep = 4.0;
constexpr double kKnockBack = 20.0;
constexpr int kKnockBackPixels = 20;

// The screen centre, where the hero is always drawn.
constexpr int kCentreX = 320;
constexpr int kCentreY = 240;

// Past these the world is shifted back around the origin, so coordinates stay
// small however far the hero walks. Both are whole multiples of a background
// tile, so the tiling does not jump.
constexpr double kWorldLeft = -640.0;
constexpr double kWorldRight = 1280.0;
constexpr double kWorldTop = -480.0;
constexpr double kWorldBottom = 960.0;

// Items and enemies further from the hero than this, on either axis, are
// left behind.
constexpr double kItemReachX = 640.0;
constexpr double kItemReachY = 480.0;
constexpr int kEnemyReachX = 640;
constexpr int kEnemyReachY = 480;
constexpr int kEnemyLifetime = 600;

constexpr double kItemRadius = 32.0;

constexpr int kPlayFrames = 1800;
constexpr int kAlertFrame = 1200;
constexpr int kFramesPerSecond = 60;

// One enemy spawns every 30 frames and none lives past 601 updates, so no
// more than 21 are ever alive: with this room the list never grows in play.
constexpr std::size_t kEnemyRoom = 32;

constexpr int kTileWidth = 640;
constexpr int kTileHeight = 480;

int Truncate(double value) { return static_cast<int>(value); }

bool Within(double reach, double dx, double dy) { return reach * reach >= dx * dx + dy * dy; }

// Left or top edge of the 3 x 3 block of tiles drawn around the hero, so that
// the hero stands on the middle tile while it keeps inside the world bounds.
int BlockOffset(double hero, int tile) {
    if (hero < 0.0) {
        return -2 * tile;
    }
    if (hero < tile) {
        return -tile;
    }
    return 0;
}

int EnemyRow(Facing facing) {
    switch (facing) {
    case Facing::Front:
        return 0;
    case Facing::Back:
        return 1;
    default:
        return 2; // one side view, mirrored for the left
    }
}

void RaiseScores(ItemKind kind) {
    switch (kind) {
    case ItemKind::Sword:
        ++gAttack;
        break;
    case ItemKind::Shield:
        ++gDefense;
        break;
    case ItemKind::Portion:
        ++gRecovery;
        break;
    case ItemKind::Orb:
        ++gAttack;
        ++gDefense;
        ++gRecovery;
        break;
    }
}

// A bar grows 13 pixels per point and is full at 20 points.
int BarEnd(int left, int points) {
    const int end = left + 13 * points;
    const int full = left + 260;
    return end < full ? end : full;
}

} // namespace

CGameScene::CGameScene(ISceneChanger *changer)
    : CBaseScene(changer), mHeroX(320.0), mHeroY(240.0), mHeroVX(0.0), mHeroVY(0.0),
      mHeroRadius(32.0), mHeroFacing(Facing::Front), mItems(), mEnemies(), mFrame(0),
      mEnemyPeriod(30), mItemPeriod(30), mMapX(0), mMapY(0) {
    mEnemies.reserve(kEnemyRoom);
    gAttack = 0;
    gDefense = 0;
    gRecovery = 0;
    StartSound(gBgmMain, kPlayLoop, 1);
}

void CGameScene::AddEnemy(int x, int y, EnemyKind kind) {
    mEnemies.push_back(std::make_shared<Enemy>(x, y, kind));
}

void CGameScene::Update() {
    CheckEnd();
    SoundAlert();
    SteerHero();
    MoveHero();
    RecentreX();
    RecentreY();
    CollectItems();
    UpdateEnemies();
    ++mFrame;
    SpawnEnemy();
    SpawnItem();
}

// Time up is asked after Escape, so when both come in one step the result
// screen wins.
void CGameScene::CheckEnd() {
    if (gKeyCount[kKeyEscape] == 1) {
        mChanger->ChangeScene(SceneId::Menu);
    }
    if (mFrame > kPlayFrames) {
        mChanger->ChangeScene(SceneId::Result);
        StartSound(gSeTimeUp, kPlayOnce, 1);
    }
}

void CGameScene::SoundAlert() {
    if (mFrame == kAlertFrame) {
        StartSound(gSeAlert, kPlayOnce, 1);
    }
}

// Later keys win: Right over Left, Down over Up, and the vertical keys set
// the facing last.
void CGameScene::SteerHero() {
    mHeroVX = 0.0;
    mHeroVY = 0.0;
    if (gKeyCount[kKeyLeft] > 0) {
        mHeroVX = -kHeroStep;
        mHeroFacing = Facing::Left;
    }
    if (gKeyCount[kKeyRight] > 0) {
        mHeroVX = kHeroStep;
        mHeroFacing = Facing::Right;
    }
    if (gKeyCount[kKeyUp] > 0) {
        mHeroVY = -kHeroStep;
        mHeroFacing = Facing::Back;
    }
    if (gKeyCount[kKeyDown] > 0) {
        mHeroVY = kHeroStep;
        mHeroFacing = Facing::Front;
    }
}

void CGameScene::MoveHero() {
    mHeroX += mHeroVX;
    mHeroY += mHeroVY;
    mMapX = Truncate(mMapX - mHeroVX);
    mMapY = Truncate(mMapY - mHeroVY);
}

void CGameScene::RecentreX() {
    Recentre(mHeroX, mMapX, kCentreX, kWorldLeft, kWorldRight, &Item::x, &Enemy::x);
}

void CGameScene::RecentreY() {
    Recentre(mHeroY, mMapY, kCentreY, kWorldTop, kWorldBottom, &Item::y, &Enemy::y);
}

// Shifts the hero, every active item and every enemy by the hero's distance
// from the origin along one axis; none of them moves on the screen.
void CGameScene::Recentre(double &hero, int &map, int centre, double low, double high,
                          double Item::*itemAxis, int Enemy::*enemyAxis) {
    if (hero >= low && hero <= high) {
        return;
    }
    const double shift = hero;
    hero = 0.0;
    map = centre;
    for (Item &item : mItems) {
        if (item.active) {
            item.*itemAxis -= shift;
        }
    }
    for (const auto &enemy : mEnemies) {
        (*enemy).*enemyAxis = Truncate((*enemy).*enemyAxis - shift);
    }
}

void CGameScene::CollectItems() {
    for (Item &item : mItems) {
        if (std::abs(item.x - mHeroX) > kItemReachX || std::abs(item.y - mHeroY) > kItemReachY) {
            item.active = false;
        }
        if (item.active && Within(mHeroRadius + item.radius, mHeroX - item.x, mHeroY - item.y)) {
            StartSound(gSeGetItem, kPlayOnce, 1);
            item.active = false;
            RaiseScores(item.kind);
        }
    }
}

// From the newest enemy down, so that a removal leaves the indices still to
// visit untouched. Each enemy is measured where earlier pushes left the hero.
void CGameScene::UpdateEnemies() {
    for (std::size_t i = mEnemies.size(); i-- > 0;) {
        Enemy &enemy = *mEnemies[i];
        enemy.Update(Truncate(mHeroX), Truncate(mHeroY));
        const int dx = std::abs(Truncate(mHeroX - enemy.x));
        const int dy = std::abs(Truncate(enemy.y - mHeroY));
        if (dx > kEnemyReachX || dy > kEnemyReachY || enemy.age > kEnemyLifetime) {
            mEnemies.erase(mEnemies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (Within(mHeroRadius + enemy.radius, mHeroX - enemy.x, mHeroY - enemy.y)) {
            StartSound(gSeDamage, kPlayOnce, 1);
            KnockBack(enemy, dx, dy);
        }
    }
}

// Along the axis with the larger gap, a tie going to y; a hero level with the
// enemy on that axis goes toward smaller coordinates.
void CGameScene::KnockBack(const Enemy &enemy, int dx, int dy) {
    if (dx > dy) {
        const bool right = mHeroX > enemy.x;
        mHeroX += right ? kKnockBack : -kKnockBack;
        mMapX += right ? -kKnockBackPixels : kKnockBackPixels;
    } else {
        const bool down = mHeroY > enemy.y;
        mHeroY += down ? kKnockBack : -kKnockBack;
        mMapY += down ? -kKnockBackPixels : kKnockBackPixels;
    }
}

// The draws come in this order (kind, y, x) whatever the position formula
// reads first.
void CGameScene::SpawnEnemy() {
    if (mFrame % mEnemyPeriod != 0) {
        return;
    }
    const int kind = RandomUpTo(2);
    const int ry = RandomUpTo(640);
    const int rx = RandomUpTo(960);
    AddEnemy(Truncate(rx + mHeroX - 480.0), Truncate(ry + mHeroY - 320.0),
             static_cast<EnemyKind>(kind / 2));
}

// The three draws are made even when every slot is taken, so a full table
// does not shift the random sequence.
void CGameScene::SpawnItem() {
    if (mFrame % mItemPeriod != 0) {
        return;
    }
    const int rx = RandomUpTo(960);
    const int ry = RandomUpTo(640);
    const int kind = RandomUpTo(6);
    for (Item &item : mItems) {
        if (!item.active) {
            item = Item{rx + mHeroX - 480.0, ry + mHeroY - 320.0, kItemRadius,
                        static_cast<ItemKind>(kind / 2), true};
            return;
        }
    }
}

void CGameScene::Draw() {
    DrawBackground();
    DrawHero();
    DrawEnemies();
    DrawItems();
    DrawHud();
}

void CGameScene::DrawBackground() {
    const int left = mMapX + BlockOffset(mHeroX, kTileWidth);
    const int top = mMapY + BlockOffset(mHeroY, kTileHeight);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            DrawImageAt(left + kTileWidth * column, top + kTileHeight * row, gImgBackground, 1);
        }
    }
}

// Two frames, 15 frames each, whether the hero walks or stands.
void CGameScene::DrawHero() {
    const int column = (mFrame % 30) / 15;
    DrawImageCentered(Truncate(mMapX + mHeroX), Truncate(mMapY + mHeroY), 1.0, 0.0,
                      gImgHero[static_cast<int>(mHeroFacing)][column], 1, 0);
}

void CGameScene::DrawEnemies() {
    for (const auto &enemy : mEnemies) {
        const int column = (enemy->age % 20) / 10;
        const int mirror = enemy->facing == Facing::Left ? 1 : 0;
        DrawImageCentered(mMapX + enemy->x, mMapY + enemy->y, 1.0, 0.0,
                          gImgEnemy[EnemyRow(enemy->facing)][column], 1, mirror);
    }
}

void CGameScene::DrawItems() {
    for (const Item &item : mItems) {
        if (item.active) {
            DrawImageCentered(Truncate(mMapX + item.x), Truncate(mMapY + item.y), 1.0, 0.0,
                              gImgItem[static_cast<int>(item.kind)], 1, 0);
        }
    }
}

void CGameScene::DrawHud() {
    const int attackEnd = BarEnd(32, gAttack);
    const int defenseEnd = BarEnd(352, gDefense);
    const int recoveryEnd = BarEnd(32, gRecovery);

    DrawBoxArea(0, 0, 640, 64, PackColor(150, 150, 150), 1);
    DrawBoxArea(32, 4, attackEnd, 28, PackColor(255, 0, 0), 1);
    DrawBoxArea(352, 4, defenseEnd, 28, PackColor(0, 0, 255), 1);
    DrawBoxArea(32, 36, recoveryEnd, 60, PackColor(0, 255, 0), 1);
    DrawTextFormat(attackEnd + 5, 8, PackColor(255, 255, 255), "%d", gAttack);
    DrawTextFormat(defenseEnd + 5, 8, PackColor(255, 255, 255), "%d", gDefense);
    DrawTextFormat(recoveryEnd + 5, 40, PackColor(255, 255, 255), "%d", gRecovery);
    DrawImageCentered(16, 16, 0.5, 0.0, gImgItem[static_cast<int>(ItemKind::Sword)], 1, 0);
    DrawImageCentered(336, 16, 0.5, 0.0, gImgItem[static_cast<int>(ItemKind::Shield)], 1, 0);
    DrawImageCentered(16, 48, 0.5, 0.0, gImgItem[static_cast<int>(ItemKind::Portion)], 1, 0);
    if (gHardMode) {
        DrawTextFormat(430, 40, PackColor(255, 0, 0), "HARD");
    }
    DrawTextFormatWithFont(500, 32, PackColor(255, 255, 255), gFontTimer, "残り%d秒",
                           (kPlayFrames - mFrame) / kFramesPerSecond);
}
