// Placeholder until play lands.
#include "scenes/CGameScene.h"

CGameScene::CGameScene(ISceneChanger* changer)
    : CBaseScene(changer), mHeroX(320.0), mHeroY(240.0), mHeroVX(0.0), mHeroVY(0.0),
      mHeroRadius(32.0), mHeroFacing(Facing::Front), mItems(), mEnemies(), mFrame(0),
      mEnemyPeriod(30), mItemPeriod(30), mMapX(0), mMapY(0) {}

void CGameScene::Update() {}
void CGameScene::Draw() {}
void CGameScene::AddEnemy(int x, int y, EnemyKind kind) {
    mEnemies.push_back(std::make_shared<Enemy>(x, y, kind));
}
