/*
 * Stores the destination as a plain pointer, taking no reference.
 */
#include "game/screens/Portal.h"

Portal::Portal(const ph::string& name, GameScreen* destination_)
    : GameObject(name)
    , destination(destination_)
{
}

Portal::~Portal() = default;
