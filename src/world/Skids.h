// Skid marks and clans: the world's skid sets, started and closed with each race.
// Interim: no skid marks are laid yet; each call enters the call log.
#pragma once

void InitClans();
void CloseClans();
// Makes room for `capacity` skid sets (0: no skid marks).
void InitSkids(int capacity);
void CloseSkids();
