#pragma once
// The game's talk with the outside world, started once per run: the HTTP client, the
// connectivity watch and the analytics (events, remote settings, ad revenue).
//
// Only a played window goes online (`online`): the headless program, the bots, the tests and
// replayed windows (screenshots, scripted taps) run without an HTTP client, so every request
// fails at once and the connectivity watch, which could only block their taps, is not started.
// Analytics keeps its local file either way.
namespace ks {

class World;

void StartNetworkServices(World& world, bool online);

}  // namespace ks
