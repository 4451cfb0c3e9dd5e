#pragma once

#include "frame/CBaseScene.h"
#include "frame/Facing.h"
#include "scenes/Enemy.h"
#include "scenes/Item.h"

#include <memory>
#include <vector>

// The 30-second play: the hero collects items while enemies wander or chase
// and knock it back. The hero is always drawn at the centre of the screen;
// (mMapX, mMapY) moves the world beneath it.
class CGameScene : public CBaseScene {
public:
    static constexpr int kItemSlots = 30;

    explicit CGameScene(ISceneChanger *changer); // zeroes the scores, starts the play music

    void Update() override;
    void Draw() override;

    void AddEnemy(int x, int y, EnemyKind kind);

private:
    friend class CGameSceneProbe; // tests set up and read the state directly

    void CheckEnd();
    void SoundAlert();
    void SteerHero();
    void MoveHero();
    void RecentreX();
    void RecentreY();
    void Recentre(double &hero, int &map, int centre, double low, double high,
                  double Item::*itemAxis, int Enemy::*enemyAxis);
    void CollectItems();
    void UpdateEnemies();
    void KnockBack(const Enemy &enemy, int dx, int dy);
    void SpawnEnemy();
    void SpawnItem();

    void DrawBackground();
    void DrawHero();
    void DrawEnemies();
    void DrawItems();
    void DrawHud();

    double mHeroX;
    double mHeroY;
    double mHeroVX;
    double mHeroVY;
    double mHeroRadius;
    Facing mHeroFacing;
    Item mItems[kItemSlots];
    std::vector<std::shared_ptr<Enemy>> mEnemies;
    int mFrame;
    int mEnemyPeriod;
    int mItemPeriod;
    int mMapX;
    int mMapY;
};
