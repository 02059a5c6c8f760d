// The result of a race run to its end by zyl: the moment the race hands over
// to its post-race flow, and the finishing order read from the race status.
#pragma once

#include <cstdio>

// Starts listening on "Gameplay" for the race entering its post-race flow.
void RaceResultListen();
// The listener goes (the game's shutdown, before the message bus); the next
// RaceResultListen listens again.
void RaceResultStopListening();
// The race has entered its post-race flow since RaceResultListen.
bool RaceResultPostRaceFlowEntered();

// A 32-bit digest of where every car stands and how it moves (the bits of
// its position and velocity, cars in the order they were made): two runs
// that end alike but drove differently tell apart.
unsigned int RaceResultDigest();

// The simulation ticks and `frames`, one line per racer in finishing order
// and the digest.
void PrintRaceResult(std::FILE* out, long frames);
