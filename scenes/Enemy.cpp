#include "scenes/Enemy.h"

#include "platform/Platform.h"

#include <cstdlib>

namespace {

// A facing holds for this many moves before the enemy looks again.
constexpr int kTurnPeriod = 33;

// Along the axis with the larger gap; a tie, the enemy standing on the hero
// included, goes vertical.
Facing TowardHero(int dx, int dy) {
    if (std::abs(dx) > std::abs(dy)) {
        return dx <= 0 ? Facing::Right : Facing::Left;
    }
    return dy > 0 ? Facing::Back : Facing::Front;
}

} // namespace

Enemy::Enemy(int x0, int y0, EnemyKind kind0)
    : x(x0), y(y0), speed(3), radius(30), kind(kind0), age(0), facing(Facing::Front) {}

void Enemy::Update(int heroX, int heroY) {
    if (age % kTurnPeriod == 0) {
        if (kind == EnemyKind::Wander) {
            facing = static_cast<Facing>(RandomUpTo(3));
        } else {
            facing = TowardHero(x - heroX, y - heroY);
        }
    }
    switch (facing) {
    case Facing::Front:
        y += speed;
        break;
    case Facing::Back:
        y -= speed;
        break;
    case Facing::Left:
        x -= speed;
        break;
    case Facing::Right:
        x += speed;
        break;
    }
    ++age;
}
