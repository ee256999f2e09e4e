// Everything of the runtime core a game component usually needs.
#pragma once

#include "platform/input/input.h"
#include "platform/routine/routine.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/component.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/log.h"
#include "platform/runtime/math.h"
#include "platform/runtime/object.h"
#include "platform/runtime/prefab.h"
#include "platform/runtime/random.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
