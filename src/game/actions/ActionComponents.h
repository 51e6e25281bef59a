#pragma once

namespace game {

// Registers the game's level-script actions and conditions with the toolkit's script types so
// that scene files can name them in action lists. Called once per engine, after the toolkit's
// own registration.
void RegisterActionTypes();

}  // namespace game
