#pragma once

namespace engine {

// How files that must outlast the game (save profiles, settings) are made to last. On the desktop
// a file that was written, flushed and renamed is on the disk already. In the browser the data
// folder is a folder in memory that the page mirrors to the browser's lasting storage
// (IndexedDB, loaded before the game starts); Persist() asks for that copy.
class SaveStorage {
public:
    // Asks for everything written so far to reach lasting storage. Does nothing on the desktop;
    // in the browser the copy starts at once and finishes in the background (a copy asked for
    // while one runs follows it). Main thread.
    static void Persist();
};

}  // namespace engine
