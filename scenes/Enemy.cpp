// Placeholder until play lands.
#include "scenes/Enemy.h"

Enemy::Enemy(int x0, int y0, EnemyKind kind0)
    : x(x0), y(y0), speed(3), radius(30), kind(kind0), age(0), facing(Facing::Front) {}

void Enemy::Update(int, int) {}
