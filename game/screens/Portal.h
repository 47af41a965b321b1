#pragma once

#include "game/screens/GameObject.h"

class GameScreen;

// A game object leading to another game screen. Nothing in the game makes
// one yet; scripts can only read the destination.
class Portal : public GameObject {
public:
    Portal(const ph::string& name, GameScreen* destination);
    ~Portal() override;

    // Not retained.
    GameScreen* GetDestination() const { return destination; }

private:
    GameScreen* destination;
};
