#pragma once

#include "app/CommandLine.h"

namespace app {

// `quarterturn edit NAME|FILE`: the level editor on a level of the build list (saved back into
// the assets folder), one of the player's own levels (a new one when the name is free) or a
// scene file, saving to --out when given. In a window it plays the game from the editor; with
// --headless it plays the --input file into the editor (taps on its palette and on the level,
// play-tests included) until the file has run out and the editor has settled, then saves the
// level, proves it fair when it has a solution, and exits: 0 when written (and proved, when
// there was a solution to prove), 1 when the proof failed, 2 on bad input.
int EditLevel(const CommandLine& commandLine);

}  // namespace app
