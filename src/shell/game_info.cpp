#include "shell/game_info.h"
