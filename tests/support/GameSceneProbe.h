// Reaches into a play scene so a test can set up a state, run one step and
// read what the step left.
#pragma once

#include "scenes/CGameScene.h"

#include <memory>
#include <vector>

class CGameSceneProbe {
public:
    explicit CGameSceneProbe(CGameScene &scene) : mScene(scene) {}

    double &HeroX() { return mScene.mHeroX; }
    double &HeroY() { return mScene.mHeroY; }
    double &HeroVX() { return mScene.mHeroVX; }
    double &HeroVY() { return mScene.mHeroVY; }
    double &HeroRadius() { return mScene.mHeroRadius; }
    Facing &HeroFacing() { return mScene.mHeroFacing; }
    Item &ItemAt(int slot) { return mScene.mItems[slot]; }
    std::vector<std::shared_ptr<Enemy>> &Enemies() { return mScene.mEnemies; }
    int &Frame() { return mScene.mFrame; }
    int &EnemyPeriod() { return mScene.mEnemyPeriod; }
    int &ItemPeriod() { return mScene.mItemPeriod; }
    int &MapX() { return mScene.mMapX; }
    int &MapY() { return mScene.mMapY; }

    // Puts the hero at a world position with the map offsets that keep it
    // drawn at the screen centre.
    void PlaceHero(double x, double y) {
        mScene.mHeroX = x;
        mScene.mHeroY = y;
        mScene.mMapX = static_cast<int>(320.0 - x);
        mScene.mMapY = static_cast<int>(240.0 - y);
    }

    void PutItem(int slot, double x, double y, ItemKind kind) {
        mScene.mItems[slot] = Item{x, y, 32.0, kind, true};
    }

    Enemy &AddEnemy(int x, int y, EnemyKind kind) {
        mScene.AddEnemy(x, y, kind);
        return *mScene.mEnemies.back();
    }

    int ActiveItems() const {
        int count = 0;
        for (const Item &item : mScene.mItems) {
            count += item.active ? 1 : 0;
        }
        return count;
    }

private:
    CGameScene &mScene;
};
