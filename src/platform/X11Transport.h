#pragma once

// Has the X11 windows send their pixels to the server through its socket rather than through shared
// memory. The clock's repaints are small (a tenths digit 10 times a second, a ring segment each second),
// and for every shared-memory repaint the server sends a completion event that wakes two of the clock's
// threads: 20 wake-ups a second while the stopwatch runs. Through the socket both the clock and the
// server spend less. Called before the application object is made; a value the user set stays.
void PreferSocketForX11Pixels();
