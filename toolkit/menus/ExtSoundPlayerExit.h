// The sound player's holder, seen from its own code and its tests: starting a sound on a
// holder, and the holder's end (a bounded wait for a sound still playing, then its handle
// of the idle event goes; a worker still playing keeps its own handle of that event).
#pragma once

#include "CExtPopupBaseWnd.h"

// Starts a worker for the sound on the holder; false when one still plays, the holder has
// ended or no worker could start.
bool ExtSoundPlayerStart(CExtSoundPlayer::CExtSoundPlayerAutoPtr& holder, LPCSTR strSound, DWORD dwFlags);
// Ends the holder's sounds: waits up to dwWaitMs for the playing one; true when none played
// any more. No request starts on the holder afterwards.
bool ExtSoundPlayerShutdown(CExtSoundPlayer::CExtSoundPlayerAutoPtr& holder, DWORD dwWaitMs);
