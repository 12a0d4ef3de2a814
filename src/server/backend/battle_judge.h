#pragma once

// The judge's interface lives beside the book of battles that asks it.
#include "server/rooms/battle_judge.h"
