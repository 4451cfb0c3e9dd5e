// A crowded play field for the allocation test and the benchmarks: the hero
// off the origin, so that the background tiles straddle the screen's edges;
// every item slot full, with all four kinds, none within the hero's reach;
// 40 enemies of both kinds round it, of every facing and of many ages, two
// of them touching the hero, one at the end of its life and two about to
// choose a new facing. The frame count is left to the caller.
#pragma once

#include "scenes/CGameScene.h"
#include "tests/support/GameSceneProbe.h"

inline void FillCrowdedField(CGameScene &scene) {
    CGameSceneProbe probe(scene);
    probe.PlaceHero(100.0, 100.0);
    // Rows above and below the hero's, far enough to stay out of its reach.
    const double rows[] = {-100.0, -40.0, 20.0, 180.0, 240.0};
    for (int slot = 0; slot < CGameScene::kItemSlots; ++slot) {
        probe.PutItem(slot, -180.0 + (slot % 6) * 80, rows[slot / 6],
                      static_cast<ItemKind>(slot % 4));
    }
    for (int i = 0; i < 40; ++i) {
        Enemy &enemy = probe.AddEnemy(-200 + (i % 8) * 75, -120 + (i / 8) * 70,
                                      i % 3 == 0 ? EnemyKind::Chase : EnemyKind::Wander);
        enemy.facing = static_cast<Facing>(i % 4);
        enemy.age = i * 7;
    }
    probe.Enemies()[7]->age = 600;
}
