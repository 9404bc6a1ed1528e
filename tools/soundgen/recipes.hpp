#pragma once
// One render function per clip of the game. Each returns a raw signal at the given sample rate; the
// catalogue scales and quantises it.
#include "tools/soundgen/dsp.hpp"

namespace soundgen {

// Vehicle and scenery contacts (impacts.cpp).
Buffer renderStone(int sampleRate);
Buffer renderBox(int sampleRate);
Buffer renderCarHit(int sampleRate);
Buffer renderBulk(int sampleRate);
Buffer renderContainer(int sampleRate);

// Weapons (weapons.cpp).
Buffer renderShot(int sampleRate);
Buffer renderExplosion(int sampleRate);

// Interface and reward tones (tones.cpp).
Buffer renderButton(int sampleRate);
Buffer renderCoin(int sampleRate);
Buffer renderWin(int sampleRate);

// Stickman and driver voices (cries.cpp).
inline constexpr int kScreamCount = 9;
Buffer renderScream(int index, int sampleRate);
Buffer renderDeathCry(int sampleRate);
Buffer renderDriverCry(int sampleRate);

// Loops (engine_loop.cpp, music.cpp). Their length holds whole cycles of every component.
Buffer renderEngine(int sampleRate);
Buffer renderMusic(int sampleRate);

}  // namespace soundgen
