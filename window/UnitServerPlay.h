// Where the main window hands a server game to the games window: opening the
// remembered game at login and sending a move. Until the games window plugs
// itself in, ServerPlay is null and server play has no open game to send to.
#pragma once

#include <cstdint>

class TServerPlay {
 public:
  virtual ~TServerPlay() = default;
  // Opens the server game into the game object and shows it.
  virtual void OpenGame(int32_t GameId) = 0;
  // Sends the position of the game object with its last mover and move text.
  virtual void SendMove() = 0;
};

extern TServerPlay* ServerPlay;
