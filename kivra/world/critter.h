#pragma once

#include <memory>
#include <vector>

#include "common/vector2.h"

class CritterList;
class Dc;
class TransparentBitmap;  // kivra/sprites/transparent_bitmap.h
class World;
class WorldWindow;

class Critter;

// Links from one critter to others of the same list: non-owning, kept in the order they were
// made, never removed, duplicates allowed (a critter linked twice acts twice).
using CritterLinks = std::vector<Critter*>;

// Appends a link; a null critter is not linked (a loop over the links would fail on it).
inline void AppendLink(CritterLinks& links, Critter* other) {
    if (other != nullptr)
        links.push_back(other);
}

// A circular body that moves over the world rectangle and is drawn as a transparent sprite
// centred on its position. Each kind decides the acceleration for the coming step and hands
// over to the base Update, which integrates with the world's dt, keeps the speed within its
// limits and handles the edges. The virtual getters, setters and link operations are the one
// protocol by which the demo set-up configures any kind; a kind that lacks the parameter or
// link ignores the call.
//
// Fields are in world units (positions, radius), units per second (speeds, velocity) and units
// per second squared (acceleration); the screen position is in canvas pixels.
class Critter {
  public:
    Critter();
    virtual ~Critter();
    Critter(const Critter&) = delete;
    Critter& operator=(const Critter&) = delete;

    // The class name of the kind, as the batch program prints it.
    virtual const char* KindName() const { return "Critter"; }

    // One step of motion: semi-implicit Euler with speed limits, then wrap or bounce.
    virtual void Update();
    // Contact with another critter of the same list: adds the list's score entry for
    // (this, other) to score and returns it.
    virtual int Touch(Critter& other);

    virtual double GetFollowRate() const { return 0.0; }
    virtual void SetFollowRate(double) {}
    virtual void Attach(Critter*) {}
    virtual void AddSpringPartner(Critter*) {}
    virtual void AddAttractor(Critter*) {}
    virtual double GetSpringStrength() const { return 0.0; }
    virtual void SetSpringStrength(double) {}
    virtual double GetAttraction() const { return 0.0; }
    virtual void SetAttraction(double) {}
    virtual double GetFleeStrength() const { return 0.0; }
    virtual void SetFleeStrength(double) {}
    virtual double GetChaseStrength() const { return 0.0; }
    virtual void SetChaseStrength(double) {}
    virtual void AddPredator(Critter*) {}
    virtual void AddPrey(Critter*) {}

    // Random position inside the world bounds, random heading, random speed within the
    // limits. Draws in this order: RandomPoint (y, then x), RandomDirection,
    // RandomRange(minSpeed, maxSpeed). Needs the world.
    void Randomize();

    // Sprite handling. The image is the shared picture (not owned); the sprite is this
    // critter's own copy scaled by the factors, at least 2 by 2 pixels. Setting the scale
    // before there is an image only stores the factors.
    void SetImage(const TransparentBitmap* picture);
    void SetSpriteScale(double sx, double sy);
    // screenX, screenY = the pixel of the position; a position the window cannot map (beyond
    // +-32000 pixels) keeps the previous screen position.
    void UpdateScreenPosition(const WorldWindow& window);
    // UpdateScreenPosition, then the sprite centred on the screen position, key colour
    // transparent.
    void Draw(Dc& canvas, const WorldWindow& window);

    World* world = nullptr;  // the document's world settings; set by CritterList::SetWorld
    // The image scaled by the factors, shared by every critter of the same image and sprite
    // size (made in critter_sprite.cpp, where the sprite type is known): a world of many
    // critters holds one sprite per picture and scale, not one each. It is never drawn into;
    // SetImage and SetSpriteScale pick another, with its spans measured for the drawing.
    std::shared_ptr<const TransparentBitmap> sprite;  // null when it cannot be had
    const TransparentBitmap* image = nullptr;         // shared, owned by the main frame
    double spriteScaleX = 1.0;
    double spriteScaleY = 1.0;
    CritterList* list = nullptr;  // the owning list; set by CritterList::Add
    int index = -1;               // row and column in the list's tables
    int active = 1;               // cleared: neither updated nor drawn (still touches)
    int screenX = 0;              // canvas pixel of the centre, computed when drawing
    int screenY = 0;
    Vector2 position{0.0, 0.0};
    Vector2 heading{1.0, 0.0};  // unit direction of motion
    double speed = 1.0;         // within [minSpeed, maxSpeed] after every base Update
    double minSpeed = 0.01;     // a critter that integrates never stops
    double maxSpeed = 10.0;
    Vector2 velocity{1.0, 0.0};
    Vector2 acceleration{0.0, 0.0};  // set by the kind before the base Update; never reset here
    double radius = 0.3;             // for contacts and the kinds' near tests
    int score = 0;

  private:
    // The sprite's platform side, kept in critter_sprite.cpp.
    void RebuildSprite();
    void DrawSprite(Dc& canvas) const;
};
