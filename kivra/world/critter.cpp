#include "kivra/world/critter.h"

#include <cassert>

#include "common/random.h"
#include "common/world_window.h"
#include "kivra/world/critter_list.h"
#include "kivra/world/world.h"

void Critter::Update() {
    assert(world != nullptr);
    double dt = world->dt;
    // The heading holds the new velocity for a moment, then becomes its direction; a velocity
    // shorter than 0.00001 gives the direction (1, 0), so a resting critter sets off along +x.
    heading = velocity + dt * acceleration;
    double s = heading.Normalize();
    speed = s;
    if (speed < minSpeed)
        speed = minSpeed;
    else if (speed > maxSpeed)
        speed = maxSpeed;
    velocity = speed * heading;
    position = position + dt * velocity;
    if (world->wrap) {
        world->bounds.Wrap(position);
    } else {
        world->bounds.Bounce(position, heading);
        velocity = speed * heading;
    }
}

int Critter::Touch(Critter& other) {
    // A critter outside any list has no score entries.
    int v = list ? list->Score(*this, other) : 0;
    score += v;
    return v;
}

void Critter::Randomize() {
    assert(world != nullptr);
    position = world->bounds.RandomPoint();
    heading = RandomDirection();
    speed = RandomRange(minSpeed, maxSpeed);
    velocity = speed * heading;
}

void Critter::SetImage(const TransparentBitmap* picture) {
    image = picture;
    SetSpriteScale(spriteScaleX, spriteScaleY);
}

void Critter::SetSpriteScale(double sx, double sy) {
    spriteScaleX = sx;
    spriteScaleY = sy;
    RebuildSprite();
}

void Critter::UpdateScreenPosition(const WorldWindow& window) {
    window.WorldToPixel(position, screenX, screenY);
}
