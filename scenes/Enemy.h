#pragma once

#include "frame/Facing.h"

#include <cstdint>

enum class EnemyKind : std::int32_t {
    Wander = 0, // picks a new direction at random
    Chase = 1,  // picks the direction toward the hero
};

// One enemy on the play field, in world coordinates.
struct Enemy {
    Enemy(int x, int y, EnemyKind kind);

    // Every 33 updates picks a facing, then moves speed pixels along it and
    // grows one update older.
    void Update(int heroX, int heroY);

    int x;
    int y;
    int speed;
    int radius;
    EnemyKind kind;
    int age;
    Facing facing;
};
