// Everything of the audio data a game component or a front end usually needs.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_world.h"
